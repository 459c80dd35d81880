/*
 * Encodes 32-bit pixels to PNG, JPEG or BMP in memory with WIC, then writes them to a temporary
 * file beside the destination and renames it over the destination once complete. WicEncoder holds
 * the WIC objects for one picture: begin, then add_rows over every row top first, then finish to
 * get the bytes. WicPictureFile owns the temporary file. It either encodes a whole picture at
 * once, or keeps an encoder and a COM initialisation across write_rows calls to take it in bands.
 * store adds PNG text chunks, writes and flushes, then moves the file into place.
 */
#include "picture_file.h"

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

// After <windows.h>, which they assume.
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>

#include "com_ptr.h"
#include "write_failure.h"

namespace fractals {

namespace {

// Rows converted for the encoder at a time: a 3840-wide picture converts a
// few megabytes at once, not the whole picture.
constexpr int kBandRows = 128;

// Formats the HRESULT as eight hex digits; for example, E_UNEXPECTED gives 0x8000FFFF.
std::string encoding_failure(HRESULT result)
{
    char text[96];
    std::snprintf(text, sizeof text, "no se pudo codificar la imagen (error 0x%08lX).",
                  static_cast<unsigned long>(result));
    return text;
}

// Any format besides JPEG and BMP, PNG included, gets the PNG container.
const GUID& container_of(PictureFormat format)
{
    switch (format) {
    case PictureFormat::kJpeg: return GUID_ContainerFormatJpeg;
    case PictureFormat::kBmp: return GUID_ContainerFormatBmp;
    case PictureFormat::kPng: break;
    }
    return GUID_ContainerFormatPng;
}

// A picture encoded into memory in a format WIC knows (a PNG without text
// chunks), handed to it a band of rows at a time, top first.
class WicEncoder {
public:
    // The reason on failure, here and below.
    std::optional<std::string> begin(int width, int height, PictureFormat picture_format)
    {
        // Each step runs only if all before it succeeded, so the first failing HRESULT is the one
        // reported.
        width_ = width;
        HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_PPV_ARGS(factory_.put()));
        if (SUCCEEDED(result)) result = CreateStreamOnHGlobal(nullptr, TRUE, stream_.put());
        if (SUCCEEDED(result))
            result = factory_->CreateEncoder(container_of(picture_format), nullptr, encoder_.put());
        if (SUCCEEDED(result))
            result = encoder_->Initialize(stream_.get(), WICBitmapEncoderNoCache);
        if (SUCCEEDED(result)) result = encoder_->CreateNewFrame(frame_.put(), options_.put());
        if (SUCCEEDED(result)) result = frame_->Initialize(options_.get());
        if (SUCCEEDED(result))
            result = frame_->SetSize(static_cast<UINT>(width), static_cast<UINT>(height));
        // SetPixelFormat may replace the requested 24-bit BGR with the closest format the encoder
        // supports, so the format is read back below.
        WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
        if (SUCCEEDED(result)) result = frame_->SetPixelFormat(&format);
        if (FAILED(result)) return encoding_failure(result);
        // Pixels are 0xAARRGGBB, bytes B G R A in memory; the encoder may ask
        // for them as they are or without the fourth byte.
        four_bytes_ = IsEqualGUID(format, GUID_WICPixelFormat32bppBGR) ||
                      IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA);
        if (!four_bytes_ && !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
            return encoding_failure(WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
        return std::nullopt;
    }

    std::optional<std::string> add_rows(const std::uint32_t* pixels, int rows)
    {
        // Bytes per encoded row; for example, a 1000-wide picture takes 3000 bytes in 24-bit BGR
        // or 4000 in 32-bit.
        const std::size_t stride = (four_bytes_ ? 4 : 3) * static_cast<std::size_t>(width_);
        // The buffer holds at most one band, sized by the smaller of rows and kBandRows.
        band_.resize(stride * static_cast<std::size_t>(std::min(rows, kBandRows)));
        HRESULT result = S_OK;
        // Stops at the first failed WritePixels; for example, 300 rows go as bands of 128, 128 and
        // 44.
        for (int top = 0; top < rows && SUCCEEDED(result); top += kBandRows) {
            const int count = std::min(kBandRows, rows - top);
            const std::uint32_t* source = pixels + static_cast<std::size_t>(top) * width_;
            std::uint8_t* out = band_.data();
            for (std::size_t i = 0; i < static_cast<std::size_t>(count) * width_; ++i) {
                // Writes the low byte as blue, then green, then red. The source alpha is dropped,
                // and 0xff is written when the format has a fourth byte.
                const std::uint32_t pixel = source[i];
                *out++ = static_cast<std::uint8_t>(pixel);
                *out++ = static_cast<std::uint8_t>(pixel >> 8);
                *out++ = static_cast<std::uint8_t>(pixel >> 16);
                if (four_bytes_) *out++ = 0xff;
            }
            // Each call appends count rows after those already written, with stride and buffer
            // size given in bytes.
            result = frame_->WritePixels(
                static_cast<UINT>(count), static_cast<UINT>(stride),
                static_cast<UINT>(stride * static_cast<std::size_t>(count)), band_.data());
        }
        if (FAILED(result)) return encoding_failure(result);
        return std::nullopt;
    }

    std::optional<std::string> finish(std::vector<std::uint8_t>& bytes)
    {
        // The band buffer is no longer needed, so it is freed before committing.
        band_ = {};
        HRESULT result = frame_->Commit();
        if (SUCCEEDED(result)) result = encoder_->Commit();
        // The stream's size gives how many bytes were written, and the copy below uses it rather
        // than the memory block's size.
        STATSTG status{};
        if (SUCCEEDED(result)) result = stream_->Stat(&status, STATFLAG_NONAME);
        HGLOBAL memory = nullptr;
        if (SUCCEEDED(result)) result = GetHGlobalFromStream(stream_.get(), &memory);
        if (FAILED(result)) return encoding_failure(result);
        const auto* data = static_cast<const std::uint8_t*>(GlobalLock(memory));
        // A failed lock returns null, and its error is turned into an HRESULT.
        if (data == nullptr) return encoding_failure(HRESULT_FROM_WIN32(GetLastError()));
        bytes.assign(data, data + status.cbSize.QuadPart);
        GlobalUnlock(memory);
        return std::nullopt;
    }

private:
    // Released in the reverse order: the frame before its encoder, both before the stream.
    ComPtr<IWICImagingFactory> factory_;
    ComPtr<IStream> stream_;
    ComPtr<IWICBitmapEncoder> encoder_;
    ComPtr<IPropertyBag2> options_;
    ComPtr<IWICBitmapFrameEncode> frame_;
    int width_ = 0;
    bool four_bytes_ = false;
    std::vector<std::uint8_t> band_;
};

// The picture's bytes in `format` (a PNG without text chunks); the reason on failure.
std::optional<std::string> encode(const std::vector<std::uint32_t>& pixels, int width, int height,
                                  PictureFormat picture_format, std::vector<std::uint8_t>& png)
{
    WicEncoder encoder;
    if (auto failure = encoder.begin(width, height, picture_format)) return failure;
    // Every row goes in one add_rows call, which still converts them a band at a time.
    if (auto failure = encoder.add_rows(pixels.data(), height)) return failure;
    return encoder.finish(png);
}

// Writes all of `bytes`; GetLastError's code, 0 when done.
DWORD write_all(HANDLE file, const std::vector<std::uint8_t>& bytes)
{
    // Writes at most 16 MiB per call so each length fits a DWORD; for example, 40 MiB goes as 16,
    // 16 and 8.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 24));
        DWORD done = 0;
        // A write that reports zero bytes with no error code counts as a full disk, so the loop
        // cannot spin.
        if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr) || done == 0)
            return GetLastError() != 0 ? GetLastError() : ERROR_DISK_FULL;
        written += done;
    }
    // Success also needs the flush to succeed; otherwise its error code is returned.
    return FlushFileBuffers(file) ? 0 : GetLastError();
}

// A temporary file beside the picture's, made when opened and put in place
// of it once written; deleted otherwise.
class WicPictureFile : public PictureTarget {
public:
    // The temporary name is the target path plus the process id and .tmp, for example
    // picture.png.1234.tmp.
    WicPictureFile(std::wstring path, PictureFormat format, PictureTexts texts)
        : path_(std::move(path)),
          temporary_(path_ + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp"),
          format_(format),
          texts_(std::move(texts))
    {}
    // Drops any unfinished streamed encoding. A temporary file still open is closed and deleted;
    // after store the handle is already invalid.
    ~WicPictureFile() override
    {
        end_rows();
        discard();
    }

    // GetLastError's code, 0 when made.
    DWORD open()
    {
        // CREATE_NEW fails if a file of that name already exists, and no other handle may share it
        // while it is written.
        file_ = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        return file_ == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    }

    std::optional<std::string> write(const std::vector<std::uint32_t>& pixels,
                                     PictureSize size) override
    {
        // WIC is COM: a saving thread joins the multithreaded apartment.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        auto failure = write_pixels(pixels, size.width, size.height);
        // COM is uninitialised only if this call initialised it. A thread already in another
        // apartment gets a failure and is left as it was.
        if (SUCCEEDED(com)) CoUninitialize();
        return failure;
    }

    // Encoded a band of rows at a time as the saver draws them: only the
    // encoded file is kept whole, not the picture.
    bool takes_rows() const override { return true; }

    std::optional<std::string> write_rows(const std::uint32_t* pixels, int first_row, int rows,
                                          PictureSize size) override
    {
        // Row 0 starts a new picture: any earlier unfinished encoding is dropped first, and COM is
        // joined for the rows that follow on this thread.
        if (first_row == 0) {
            end_rows();
            com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
            rows_.emplace();
            if (auto failure = rows_->begin(size.width, size.height, format_)) {
                end_rows();
                return failure;
            }
        }
        // Rows that arrive without a started encoding, for example after a failure ended it, are
        // refused.
        if (!rows_) return encoding_failure(E_UNEXPECTED);
        std::optional<std::string> failure = rows_->add_rows(pixels, rows);
        // The band whose end reaches the height finishes the encoding and stores the file; for
        // example, a height of 1080 with first_row 1024 and 56 rows.
        if (!failure && first_row + rows >= size.height) {
            std::vector<std::uint8_t> bytes;
            failure = rows_->finish(bytes);
            end_rows();
            if (!failure) failure = store(std::move(bytes));
        }
        // Any failure drops the encoder and leaves COM, so a later row 0 can start over.
        if (failure) end_rows();
        return failure;
    }

    std::optional<std::string> write_pixels(const std::vector<std::uint32_t>& pixels, int width,
                                            int height)
    {
        std::vector<std::uint8_t> bytes;
        if (auto failure = encode(pixels, width, height, format_, bytes)) return failure;
        return store(std::move(bytes));
    }

private:
    // The encoder's COM objects go before COM is left on this thread.
    void end_rows()
    {
        rows_.reset();
        if (com_) CoUninitialize();
        com_ = false;
    }

    // Adds the text chunks to a PNG, writes the file and puts it in its place.
    std::optional<std::string> store(std::vector<std::uint8_t> bytes)
    {
        // Only PNG gets text chunks; other formats are written as encoded.
        if (format_ == PictureFormat::kPng) {
            // The encoder writes no text of its own: the chunks go in by hand.
            auto with_texts = with_png_texts(bytes, texts_);
            if (!with_texts) return encoding_failure(WINCODEC_ERR_BADIMAGE);
            bytes = std::move(*with_texts);
        }
        DWORD error = write_all(file_, bytes);
        // The encoded bytes are freed once written, before the rename.
        bytes = {};
        // A close failure counts only if the write succeeded, so the first error is the one kept.
        if (!CloseHandle(file_) && error == 0) error = GetLastError();
        file_ = INVALID_HANDLE_VALUE;
        // Replaces any existing picture and returns only once the move has been written through to
        // disk.
        if (error == 0 && !MoveFileExW(temporary_.c_str(), path_.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = GetLastError();
        // On any failure, the temporary file, already closed, is deleted and the code is mapped to
        // a reason.
        if (error != 0) {
            DeleteFileW(temporary_.c_str());
            return write_failure_reason(error);
        }
        return std::nullopt;
    }

    void discard()
    {
        // There is nothing to do after store, which already closed the handle, or when open
        // failed.
        if (file_ == INVALID_HANDLE_VALUE) return;
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        DeleteFileW(temporary_.c_str());
    }

    std::wstring path_, temporary_;
    PictureFormat format_;
    PictureTexts texts_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::optional<WicEncoder> rows_;
    bool com_ = false;
};

}  // namespace

std::wstring from_utf8(const std::string& text)
{
    // A zero-length conversion call would fail, so empty input returns empty directly.
    if (text.empty()) return {};
    // The first call measures the UTF-16 length; for example, "añ" gives 2. The second call fills
    // a string of that length.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string to_utf8(const std::wstring& text)
{
    if (text.empty()) return {};
    // Same two-call pattern; for example, L"ñ" measures 2 UTF-8 bytes.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

std::string write_failure_reason(unsigned long error)
{
    WriteFailure failure = WriteFailure::kOther;
    // Unlisted codes map to kOther, and the raw code is still passed to the text.
    switch (error) {
    case ERROR_ACCESS_DENIED: failure = WriteFailure::kNoPermission; break;
    case ERROR_WRITE_PROTECT: failure = WriteFailure::kReadOnlyDisk; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: failure = WriteFailure::kDiskFull; break;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH: failure = WriteFailure::kNoSuchFolder; break;
    case ERROR_DIRECTORY: failure = WriteFailure::kNotAFolder; break;
    case ERROR_FILENAME_EXCED_RANGE: failure = WriteFailure::kNameTooLong; break;
    default: break;
    }
    return write_failure_text(failure, static_cast<long>(error));
}

std::variant<std::unique_ptr<PictureTarget>, std::string> open_picture_file(
    const std::wstring& path, PictureFormat format, const PictureTexts& texts)
{
    auto file = std::make_unique<WicPictureFile>(path, format, texts);
    // An open failure, for example a leftover temporary file of the same name, gives a reason
    // instead of a target.
    if (const DWORD error = file->open()) return write_failure_reason(error);
    return std::unique_ptr<PictureTarget>(std::move(file));
}

std::optional<std::string> write_picture_png(const std::vector<std::uint32_t>& pixels, int width,
                                             int height, const PictureTexts& texts,
                                             const std::wstring& path)
{
    // Encodes the whole picture at once, through the same temporary file and rename used when
    // saving by rows.
    WicPictureFile file(path, PictureFormat::kPng, texts);
    if (const DWORD error = file.open()) return write_failure_reason(error);
    return file.write_pixels(pixels, width, height);
}

std::wstring pictures_folder()
{
    PWSTR path = nullptr;
    std::wstring folder;
    // KF_FLAG_CREATE makes the folder if it is missing; on failure the result stays empty.
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path)))
        folder = path;
    // The path is freed whether or not the call succeeded.
    CoTaskMemFree(path);
    return folder;
}

}  // namespace fractals
