// The zip container of an .xlsx or .ods file, read from memory with libzip.
// Parts are looked up by name inside the container only (nothing of the zip
// names a file on disk) and each unpacks to at most maxSheetPartSize bytes,
// so a small file cannot unpack into gigabytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

using String = std::string;

constexpr size_t maxSheetPartSize = size_t(32) << 20;

struct zip;

// An open container; it reads from the bytes it was opened on, which must
// outlive it.
struct sSheetZip {
    zip* archive = nullptr;
    sSheetZip() = default;
    sSheetZip(const sSheetZip&) = delete;
    sSheetZip& operator=(const sSheetZip&) = delete;
    ~sSheetZip();
};

// Opens the container, or says why it cannot be read.
std::optional<String> OpenSheetZip(std::span<const uint8_t> bytes, sSheetZip* container);
// Whether the container holds the part (names compared without regard to
// case, as the Open Packaging Conventions compare them).
bool HasSheetPart(const sSheetZip& container, const String& name);
// The part unpacked, or why not: missing, encrypted, damaged, too large.
std::optional<String> ReadSheetPart(const sSheetZip& container, const String& name, String* bytes);

// A name from the container fit to print: control characters become '?'.
String PrintableName(std::string_view name);

struct sSheet;
// The two formats over an open container: the sheet named `wanted`, or the
// first, as ReadSpreadsheet gives it.
std::optional<String> ReadXlsx(const sSheetZip& container, const String& wanted, sSheet* sheet);
std::optional<String> ReadOds(const sSheetZip& container, const String& wanted, sSheet* sheet);
