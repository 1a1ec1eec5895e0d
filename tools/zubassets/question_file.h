// Reading a category's "question.txt" the way the game does, to catch lines
// the game would reject and to find the pictures the questions name.
#pragma once

#include <string>
#include <vector>

struct QuestionLine {
    int lineNumber = 0;
    std::string text;  // field 0, with a picture reference still in front
    std::vector<std::string> answers;
    int correct = 0;
    std::string picture;  // file name of a picture question, else empty
};

struct QuestionFile {
    std::vector<QuestionLine> questions;
    std::vector<std::string> errors;    // lines the game would stop on
    std::vector<std::string> warnings;  // lines that load but print badly
};

QuestionFile parseQuestionFile(const std::string& bytes);
