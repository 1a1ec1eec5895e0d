// JPEG pictures through the IJG library, read from a file in memory in
// 4096-byte blocks.
//
// The library's error exit must not return: ours jumps back to the one
// protected function below, which holds nothing with a destructor, destroys
// the decompressor and reports the failure.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "base/demo_sys.h"
#include "gfx/picture.h"

namespace {

constexpr size_t jpegBlockSize = 4096;

// The standard error manager with the return point right behind it.
struct DemoJpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf returnPoint;
};

void DemoJpegErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<DemoJpegErrorManager*>(cinfo->err)->returnPoint, 1);
}

struct DemoJpegSource {
    jpeg_source_mgr pub;
    sMemFile* file;
    JOCTET* buffer;
    boolean startOfFile;
};

DemoJpegSource* SourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<DemoJpegSource*>(cinfo->src); }

void InitSource(j_decompress_ptr cinfo) { SourceOf(cinfo)->startOfFile = TRUE; }

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    DemoJpegSource* source = SourceOf(cinfo);
    size_t count = size_t(VD_ReadFile(source->file, source->buffer, int32_t(jpegBlockSize)));
    if (count == 0) {
        if (source->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // An inserted end-of-image marker lets the decoder finish.
        source->buffer[0] = JOCTET(0xFF);
        source->buffer[1] = JOCTET(JPEG_EOI);
        count = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = count;
    source->startOfFile = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    DemoJpegSource* source = SourceOf(cinfo);
    while (count > long(source->pub.bytes_in_buffer)) {
        count -= long(source->pub.bytes_in_buffer);
        (*source->pub.fill_input_buffer)(cinfo);
    }
    source->pub.next_input_byte += count;
    source->pub.bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

void InstallSource(j_decompress_ptr cinfo, sMemFile* file)
{
    if (!cinfo->src) {
        auto* source = static_cast<DemoJpegSource*>(
            (*cinfo->mem->alloc_small)(j_common_ptr(cinfo), JPOOL_PERMANENT, sizeof(DemoJpegSource)));
        source->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(j_common_ptr(cinfo), JPOOL_PERMANENT, jpegBlockSize));
        cinfo->src = &source->pub;
    }
    DemoJpegSource* source = SourceOf(cinfo);
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
    source->file = file;
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
}

struct JpegJob {
    jpeg_decompress_struct cinfo;
    DemoJpegErrorManager errors;
    sMemFile* file;
    Pixel* destination;
    bool queryOnly;
    int width;
    int height;
};

// Runs the size step or the decode step; false when the library gave up.
bool RunJpeg(JpegJob* job)
{
    j_decompress_ptr cinfo = &job->cinfo;
    cinfo->err = jpeg_std_error(&job->errors.pub);
    job->errors.pub.error_exit = DemoJpegErrorExit;
    if (setjmp(job->errors.returnPoint)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    InstallSource(cinfo, job->file);
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->jpeg_color_space == JCS_GRAYSCALE)
        cinfo->out_color_space = JCS_RGB;

    if (job->queryOnly) {
        // The output size without starting the decoder, which for a
        // progressive picture would already allocate the whole image.
        jpeg_calc_output_dimensions(cinfo);
        if (cinfo->out_color_components != 3)
            ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
        job->width = int(cinfo->output_width);
        job->height = int(cinfo->output_height);
        jpeg_destroy_decompress(cinfo);
        return true;
    }

    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 3)
        ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
    if (cinfo->output_width != JDIMENSION(job->width) || cinfo->output_height != JDIMENSION(job->height)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    const JDIMENSION width = cinfo->output_width;
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(j_common_ptr(cinfo), JPOOL_IMAGE, width * 3, 1);
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION y = cinfo->output_scanline;
        if (jpeg_read_scanlines(cinfo, row, 1) != 1)
            break;
        const JSAMPLE* from = row[0];
        Pixel* to = job->destination + size_t(y) * width;
        for (JDIMENSION x = 0; x < width; ++x, from += 3)
            to[x] = Pixel(from[0]) << 16 | Pixel(from[1]) << 8 | Pixel(from[2]);
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

} // namespace

bool DemoJpegDecode(sMemFile* file, const char* name, Pixel* destination, bool queryOnly, int& width, int& height)
{
    if (!file->valid)
        DemoFatalError("load_jpg: Could not find %s", name);
    JpegJob job{};
    job.file = file;
    job.destination = destination;
    job.queryOnly = queryOnly;
    if (!queryOnly) {
        job.width = width;
        job.height = height;
    }
    if (!RunJpeg(&job))
        return false;
    if (queryOnly) {
        width = job.width;
        height = job.height;
    }
    return true;
}

bool load_jpg(const char* fileName, Pixel* destination, bool queryOnly, int& width, int& height)
{
    sMemFile file = VD_GetFile(fileName);
    const sMemFileCloser closer{&file};
    return DemoJpegDecode(&file, fileName, destination, queryOnly, width, height);
}
