#include "sheet_zip.h"

#include <zip.h>

#include "sheet_xml.h"

sSheetZip::~sSheetZip()
{
    if (archive) zip_discard(archive);
}

namespace {

String ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    String text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

String PrintableName(std::string_view name)
{
    String printable(name.substr(0, 200));
    for (char& c : printable)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return printable;
}

std::optional<String> OpenSheetZip(std::span<const uint8_t> bytes, sSheetZip* container)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source) {
        container->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!container->archive) zip_source_free(source);
    }
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (container->archive) return std::nullopt;
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_EOF)
        return String("the file is damaged or cut short: its zip container has no directory at the end") +
               damagedFileAdvice;
    if (code == ZIP_ER_INCONS) return String("the file is damaged: its zip container does not hold together") + damagedFileAdvice;
    return "the file cannot be read as a zip container: " + ZipErrorText(code);
}

bool HasSheetPart(const sSheetZip& container, const String& name)
{
    return zip_name_locate(container.archive, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::optional<String> ReadSheetPart(const sSheetZip& container, const String& name, String* bytes)
{
    bytes->clear();
    const String part = "its part " + PrintableName(name);
    const zip_int64_t index = zip_name_locate(container.archive, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return part + " is missing";
    zip_stat_t stat;
    if (zip_stat_index(container.archive, zip_uint64_t(index), 0, &stat) != 0)
        return part + " cannot be read: " + zip_strerror(container.archive);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return part + " is encrypted: save the file again without a password";
    const String tooLarge = part + " unpacks to more than " + std::to_string(maxSheetPartSize >> 20) +
                            " MiB, far more than a sheet of questions holds";
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > maxSheetPartSize) return tooLarge;

    zip_file_t* file = zip_fopen_index(container.archive, zip_uint64_t(index), 0);
    if (!file) return part + " cannot be unpacked: " + zip_strerror(container.archive) + damagedFileAdvice;
    // The size in the directory may lie: the reading stops at the limit
    // whatever it says.
    char chunk[65536];
    std::optional<String> fault;
    for (;;) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            fault = part + " is damaged: " + zip_file_strerror(file) + damagedFileAdvice;
            break;
        }
        if (got == 0) break;
        if (bytes->size() + size_t(got) > maxSheetPartSize) {
            fault = tooLarge;
            break;
        }
        bytes->append(chunk, size_t(got));
    }
    zip_fclose(file);
    if (fault) bytes->clear();
    return fault;
}
