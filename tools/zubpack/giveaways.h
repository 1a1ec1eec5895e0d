// What a program can see in a question's own words that gives its answer
// away or leaves two right ones: an article that fits only some answers,
// two answers that are one text, the right answer standing in the question.
#pragma once

#include <string>
#include <vector>

#include "game/question_file.h"

using String = std::string;

enum class Article { A, An, Either };

// The article an answer's first word takes, by an approximation of its
// first sound (giveaways.cpp tells which).
Article ArticleOf(const String& answer);

// Case and spaces ignored: the form two answers are compared in.
String ComparableText(const String& text);

// Whether `phrase` stands in `text` as whole words, '/' read as a space.
bool ContainsWords(const String& text, const String& phrase);

// One message for each giveaway of a question the game accepts; `shown` is
// its text without the picture reference.
std::vector<String> FindGiveaways(const String& shown, const sQuestion& question);
