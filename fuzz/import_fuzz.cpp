// Any bytes as a file for zubpack import: the CSV reader takes them apart,
// every field is made game text (entities decoded, transliterated, line
// breaks placed) and composed into a question line. Nothing may read
// outside the input; what comes out must be text the font and the question
// file can hold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "game/questions.h"
#include "game_text.h"
#include "gfx/font.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

void Check(const std::string& source)
{
    const bool utf8 = FindInvalidUtf8(source) == std::string::npos;
    const std::string decoded = DecodeHtmlEntities(source);
    if (utf8) Require(FindInvalidUtf8(decoded) == std::string::npos);
    const sGameText text = ToGameText(decoded);
    if (text.problem) return;
    for (char c : text.text) Require(static_cast<unsigned char>(c) < 0x80 && c != '|' && c != '/');
    std::string placed;
    if (!PlaceQuestionLineBreaks(text.text, &placed)) Require(DemoMeasureText(placed, 500).lines <= 3);
    AnswerLineProblem(text.text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool filled = (DemoFillGlyphTable(), true);
    (void)filled;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<sCsvRecord> records;
    if (!ReadCsv(input, &records)) {
        for (const sCsvRecord& record : records) {
            Require(record.line >= 1);
            for (const std::string& field : record.fields) Check(field);
            if (record.fields.size() < 3) continue;
            sQuestionSource question{record.fields[0], {record.fields[1], record.fields[2]}, 0, record.fields.back()};
            std::string line;
            if (!ComposeQuestionLine(question, &line)) {
                sQuestion parsed;
                Require(!ParseQuestionLine(line, &parsed));
            }
        }
    }
    Check(std::string(input.substr(0, 2000)));
    return 0;
}
