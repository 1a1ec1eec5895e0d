/*
 * Checks how lines of the form text|count|answers|index| become questions, and how bad ones are
 * turned down. ParseQuestionLine reports the first fault of a line as a value, AddQuestion appends
 * a good line to a category or ends in a fatal error, and LoadQuestions does this for the lines of
 * question.txt. The tests pin the limits from both sides: 2 to 8 answers, fields of up to 799
 * bytes, picture names of up to 199 and lines of up to 7998.
 */
#include <string>
#include <vector>

#include "game_fixture.h"
#include "game/question_file.h"

namespace {

class QuestionFileTest : public FrameworkTest {
protected:
    sCategory category;
    // Returns a reference to the entry just added, inside the category's own list. Read it before
    // adding another question.
    const sQuestion& Add(const std::string& line)
    {
        AddQuestion(&category, line);
        return category.questions.back();
    }
};

TEST_F(QuestionFileTest, FieldsAreTakenByteForByte)
{
    // Field by field: the text, the count 4, four answers, then the index 1. What follows the last
    // bar, here the line end, belongs to no field.
    const sQuestion& q = Add("Which planet is largest?|4| Mars|Jupiter||Ea\rrth|1|\r\n");
    EXPECT_EQ(q.text, "Which planet is largest?");
    EXPECT_EQ(q.answerCount, 4);
    EXPECT_EQ(q.answers[0], " Mars");
    EXPECT_EQ(q.answers[1], "Jupiter");
    EXPECT_EQ(q.answers[2], "");         // an empty field is an empty answer
    EXPECT_EQ(q.answers[3], "Ea\rrth");  // a CR inside a field stays
    // The slots past the answer count stay empty.
    EXPECT_EQ(q.answers[4], "");
    EXPECT_EQ(q.correctAnswer, 1);
    EXPECT_FALSE(q.used);
    EXPECT_EQ(category.questionCount, 1);
}

TEST_F(QuestionFileTest, NumbersReadLikeTheDecimalConversion)
{
    struct Case {
        const char* count;
        const char* index;
        int answers;
        int correct;
    };
    // Leading blanks, a tab or a plus sign are accepted, and reading stops at the first character
    // that is no digit, so "3x" is 3 and "1z" is 1. The last case is the upper limit: 8 answers
    // with index 7.
    const Case cases[] = {{" 3", "2", 3, 2}, {"3x", " 1", 3, 1}, {"+2", "1z", 2, 1}, {"\t4", "0", 4, 0},
                          {"8", "7", 8, 7}};
    for (const Case& c : cases) {
        // The first case gives "q| 3|a0|a1|a2|2|" and a line feed.
        std::string line = std::string("q|") + c.count + "|";
        for (int i = 0; i < c.answers; ++i) line += "a" + std::to_string(i) + "|";
        line += std::string(c.index) + "|\n";
        const sQuestion& q = Add(line);
        EXPECT_EQ(q.answerCount, c.answers) << line;
        EXPECT_EQ(q.correctAnswer, c.correct) << line;
    }
    EXPECT_EQ(category.questionCount, int(std::size(cases)));
}

TEST_F(QuestionFileTest, AFieldReachesUpTo799Bytes)
{
    // 799 is the longest field accepted; the malformed lines further down use 800 for the same two
    // fields.
    const std::string longField(799, 'x');
    const sQuestion& q = Add(longField + "|2|" + longField + "|b|0|\n");
    EXPECT_EQ(q.text, longField);
    EXPECT_EQ(q.answers[0], longField);
    // QuestionField counts from zero, so 2 is the third field.
    EXPECT_EQ(QuestionField("a|b|c|\n", 2), "c");
}

TEST_F(QuestionFileTest, PictureReferencesUpTo199BytesAreAccepted)
{
    const std::string name(199, 'n');
    // After the '[' come two skipped characters, then the name, here at its limit of 199. The text
    // keeps the whole reference at this stage; it is taken off only when the question is prepared
    // for showing.
    EXPECT_EQ(Add("[xx" + name + "]What?|2|a|b|0|\n").text, "[xx" + name + "]What?");
    EXPECT_EQ(Add("[xxcar.jpg]What is this?|2|a|b|1|\n").text, "[xxcar.jpg]What is this?");
}

TEST_F(QuestionFileTest, MalformedLinesAreFatalWithTheLine)
{
    const std::string reject = "could not process the question: ";
    const std::string count = "Goddam you are unable to count the number of anwsers 2,3,4,5,6,7,8 are valid, "
                              "you you you ........ thing :) \n ";
    struct Case {
        std::string line;
        std::string message;
    };
    // Each line has its expected message beside it. A count outside 2 to 8 has a message of its
    // own; the other faults share one.
    const std::vector<Case> cases = {
        {"\n", reject},                                    // an empty line
        {"q|3|a|b|c|1\n", reject},                         // the index lacks its '|'
        {"q|3|a|b|\n", reject},                            // an answer is missing
        {"question without bars\n", reject},
        {"q|1|a|0|\n", count},
        {"q|9|a|b|c|d|e|f|g|h|i|0|\n", count},
        {"q|x|a|b|0|\n", count},                           // no digits read as 0
        {"q|3|a|b|c|3|\n", reject},                        // the index past the answers
        {"q|3|a|b|c|-1|\n", reject},
        {"[xxcar.jpg What?|2|a|b|0|\n", reject},           // no ']' after the name
        {"[x]|2|a|b|0|\n", reject},                        // ']' only among the skipped two
        {"[xx" + std::string(200, 'n') + "]q|2|a|b|0|\n", reject},
        {std::string(800, 'x') + "|2|a|b|0|\n", reject},
        {"q|2|" + std::string(800, 'x') + "|b|0|\n", reject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        // The message must repeat the line itself. Comparing its first 700 bytes is enough to
        // recognise even the lines with 800-byte fields.
        EXPECT_FATAL(AddQuestion(&category, c.line), c.message + c.line.substr(0, 700));
    }
    // The same category served all the cases, so this shows that no rejected line was added before
    // the error.
    EXPECT_EQ(category.questionCount, 0);
}

TEST_F(QuestionFileTest, TheAnswerCountIsCheckedBeforeTheAnswers)
{
    // A short line with a bad count names the count, not the missing fields.
    EXPECT_FATAL(AddQuestion(&category, "q|12|\n"), "Goddam");
    // A malformed count field comes first of all.
    EXPECT_FATAL(AddQuestion(&category, "q\n"), "could not process the question: q\n");
}

// What is wrong with a line with several faults is the first in the game's
// order: the text, the count, the answers, the index, the picture reference.
TEST_F(QuestionFileTest, ALineGivesItsFirstFaultInTheGamesOrder)
{
    // answerCount is true only when the count was read but is out of range, not when its field is
    // unclosed.
    struct Case {
        std::string line;
        bool answerCount;
        std::string reason;
    };
    const std::string tooLong(800, 'x');
    // Fields are numbered from one in these reasons: answer n is field n + 2, and with 3 answers
    // the index is field 6. Most lines carry a later fault too, such as the eighth, whose index 5
    // is reported before its unclosed picture reference.
    const std::vector<Case> cases = {
        {tooLong + "|2|a|b|9|\n", false, "the question text (field 1) is longer than 799 bytes"},
        {"[xxcar.png What?\n", false, "the question text (field 1) is not closed by '|'"},
        {"q|3\n", false, "the answer count (field 2) is not closed by '|'"},
        {"q|12|a|\n", true, "the answer count reads as 12"},
        {"q|3|a|" + tooLong + "|c\n", false, "answer 2 (field 4) is longer than 799 bytes"},
        {"q|3|a|b|c\n", false, "answer 3 (field 5) is not closed by '|'"},
        {"q|3|a|b|c|1\n", false, "the right-answer index (field 6) is not closed by '|'"},
        {"[xxcar.png What?|2|a|b|5|\n", false, "the right-answer index 5 is outside the answers 0 to 1"},
        {"[xxcar.png What?|2|a|b|1|\n", false, "the picture reference has no ']' after its name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        sQuestion question;
        const std::optional<sQuestionFault> fault = ParseQuestionLine(c.line, &question);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->answerCount, c.answerCount);
        EXPECT_EQ(fault->reason, c.reason);
    }
}

class QuestionLoadTest : public GameTest {};

TEST_F(QuestionLoadTest, EveryLineIsOneQuestionAndTheLastMayLackItsLineFeed)
{
    // The three lines end in CR LF, in LF and in nothing, and all three must load alike.
    WriteFile("question.txt", TextBytes("one|2|a|b|0|\r\ntwo|2|c|d|1|\nthree|3|e|f|g|2|"));
    sCategory category;
    LoadQuestions(&category);
    ASSERT_EQ(category.questionCount, 3);
    EXPECT_EQ(category.questions[0].text, "one");
    EXPECT_EQ(category.questions[1].answers[1], "d");
    EXPECT_EQ(category.questions[2].correctAnswer, 2);
}

TEST_F(QuestionLoadTest, ALineOf7998BytesFitsAndALongerOneIsFatal)
{
    const std::string head = "q|2|a|b|0|";
    // The head has 10 bytes, so 7988 z's fill the line to 7998, not counting the line feed. They
    // stand behind the last bar and so do not disturb the fields.
    std::string fits = head + std::string(7998 - head.size(), 'z');
    WriteFile("question.txt", TextBytes(fits + "\n"));
    sCategory category;
    LoadQuestions(&category);
    EXPECT_EQ(category.questionCount, 1);

    // One z more makes 7999 bytes. The fields are still valid, so only the length can cause the
    // error, and the good second line does not save the file.
    WriteFile("question.txt", TextBytes(fits + "z\nq|2|a|b|0|\n"));
    // A new category, so the question loaded above plays no part.
    sCategory other;
    EXPECT_FATAL(LoadQuestions(&other), "could not process the question: q|2|a|b|0|zzz");
}

TEST_F(QuestionLoadTest, AMissingQuestionFileIsFatal)
{
    sCategory category;
    // The message must name the file that could not be read.
    EXPECT_FATAL(LoadQuestions(&category), "question.txt");
}

} // namespace
