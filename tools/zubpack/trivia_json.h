// zubpack import's reader of the JSON the Open Trivia Database hands out.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "question_source.h"

// True when the text starts as JSON does (after a byte order mark and
// white space).
bool LooksLikeJson(std::string_view text);

// The questions of "results", each at its line; or why none can be read,
// the message starting with `source`.
std::optional<String> ReadTriviaQuestions(const String& source, std::string_view text,
                                          std::vector<sRawQuestion>* questions);
