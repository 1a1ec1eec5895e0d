// zubpack: make categories (new, import, create, check, preview) and create,
// list and extract archives with the game's own reader and packer. Each
// subcommand gets the arguments after its name and returns the exit status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using String = std::string;

int CommandCreate(const std::vector<String>& args);
int CommandList(const std::vector<String>& args);
int CommandExtract(const std::vector<String>& args);
int CommandNew(const std::vector<String>& args);
int CommandImport(const std::vector<String>& args);
int CommandPreview(const std::vector<String>& args);

// The question file with the example questions zubpack new writes; import
// may replace it, since it holds none of the author's.
String ExampleQuestions();

// Prints "zubpack: " and the message to standard error; returns 1 for
// `return Fail(...)`.
int Fail(const String& message);

// The whole file, or false with `error` set.
bool ReadWholeFile(const String& path, std::vector<uint8_t>* bytes, String* error);
// Writes through a temporary file in the same folder and renames it into
// place, so a failed write leaves no half file.
bool WriteWholeFile(const String& path, const std::vector<uint8_t>& bytes, String* error);
// The two steps of WriteWholeFile: a new file beside `path` (its name in
// `temporary`), then that file put in place of `path` in one step; each
// removes the temporary file when it fails.
bool WriteTemporaryFile(const String& path, const std::vector<uint8_t>& bytes, String* temporary, String* error);
bool PlaceTemporaryFile(const String& temporary, const String& path, String* error);

// True when standard error is a terminal, where progress lines belong.
bool ShowProgress();
