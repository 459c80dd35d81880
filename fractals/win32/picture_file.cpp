#include "picture_file.h"

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "com_ptr.h"
#include "write_failure.h"

namespace fractals {

namespace {

// Rows handed to the encoder at a time: a 3840-wide picture converts a few
// megabytes at once, not the whole picture.
constexpr int kBandRows = 128;

std::string encoding_failure(HRESULT result)
{
    char text[96];
    std::snprintf(text, sizeof text, "no se pudo codificar la imagen (error 0x%08lX).",
                  static_cast<unsigned long>(result));
    return text;
}

const GUID& container_of(PictureFormat format)
{
    switch (format) {
    case PictureFormat::kJpeg: return GUID_ContainerFormatJpeg;
    case PictureFormat::kBmp: return GUID_ContainerFormatBmp;
    case PictureFormat::kPng: break;
    }
    return GUID_ContainerFormatPng;
}

// The picture's bytes in `format` (a PNG without text chunks); the reason on failure.
std::optional<std::string> encode(const std::vector<std::uint32_t>& pixels, int width, int height,
                                  PictureFormat picture_format, std::vector<std::uint8_t>& png)
{
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(factory.put()));
    if (SUCCEEDED(result)) result = CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
    if (SUCCEEDED(result))
        result = factory->CreateEncoder(container_of(picture_format), nullptr, encoder.put());
    if (SUCCEEDED(result)) result = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
    if (SUCCEEDED(result)) result = encoder->CreateNewFrame(frame.put(), options.put());
    if (SUCCEEDED(result)) result = frame->Initialize(options.get());
    if (SUCCEEDED(result))
        result = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height));
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(result)) result = frame->SetPixelFormat(&format);
    if (FAILED(result)) return encoding_failure(result);
    // Pixels are 0xAARRGGBB, bytes B G R A in memory; the encoder may ask
    // for them as they are or without the fourth byte.
    const bool four_bytes = IsEqualGUID(format, GUID_WICPixelFormat32bppBGR) ||
                            IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA);
    if (!four_bytes && !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return encoding_failure(WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
    const std::size_t bytes_per_pixel = four_bytes ? 4 : 3;
    const std::size_t stride = bytes_per_pixel * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> band(stride * static_cast<std::size_t>(std::min(height, kBandRows)));
    for (int top = 0; top < height && SUCCEEDED(result); top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        const std::uint32_t* source = pixels.data() + static_cast<std::size_t>(top) * width;
        std::uint8_t* out = band.data();
        for (std::size_t i = 0; i < static_cast<std::size_t>(rows) * width; ++i) {
            const std::uint32_t pixel = source[i];
            *out++ = static_cast<std::uint8_t>(pixel);
            *out++ = static_cast<std::uint8_t>(pixel >> 8);
            *out++ = static_cast<std::uint8_t>(pixel >> 16);
            if (four_bytes) *out++ = 0xff;
        }
        result = frame->WritePixels(static_cast<UINT>(rows), static_cast<UINT>(stride),
                                    static_cast<UINT>(stride * static_cast<std::size_t>(rows)),
                                    band.data());
    }
    if (SUCCEEDED(result)) result = frame->Commit();
    if (SUCCEEDED(result)) result = encoder->Commit();
    STATSTG status{};
    if (SUCCEEDED(result)) result = stream->Stat(&status, STATFLAG_NONAME);
    HGLOBAL memory = nullptr;
    if (SUCCEEDED(result)) result = GetHGlobalFromStream(stream.get(), &memory);
    if (FAILED(result)) return encoding_failure(result);
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
    if (bytes == nullptr) return encoding_failure(HRESULT_FROM_WIN32(GetLastError()));
    png.assign(bytes, bytes + status.cbSize.QuadPart);
    GlobalUnlock(memory);
    return std::nullopt;
}

// Writes all of `bytes`; GetLastError's code, 0 when done.
DWORD write_all(HANDLE file, const std::vector<std::uint8_t>& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 24));
        DWORD done = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr) || done == 0)
            return GetLastError() != 0 ? GetLastError() : ERROR_DISK_FULL;
        written += done;
    }
    return FlushFileBuffers(file) ? 0 : GetLastError();
}

// A temporary file beside the picture's, made when opened and put in place
// of it once written; deleted otherwise.
class WicPictureFile : public PictureTarget {
public:
    WicPictureFile(std::wstring path, PictureFormat format, PictureTexts texts)
        : path_(std::move(path)),
          temporary_(path_ + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp"),
          format_(format),
          texts_(std::move(texts))
    {}
    ~WicPictureFile() override { discard(); }

    // GetLastError's code, 0 when made.
    DWORD open()
    {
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
        if (SUCCEEDED(com)) CoUninitialize();
        return failure;
    }

    std::optional<std::string> write_pixels(const std::vector<std::uint32_t>& pixels, int width,
                                            int height)
    {
        std::vector<std::uint8_t> bytes;
        if (auto failure = encode(pixels, width, height, format_, bytes)) return failure;
        if (format_ == PictureFormat::kPng) {
            // The encoder writes no text of its own: the chunks go in by hand.
            auto with_texts = with_png_texts(bytes, texts_);
            if (!with_texts) return encoding_failure(WINCODEC_ERR_BADIMAGE);
            bytes = std::move(*with_texts);
        }
        DWORD error = write_all(file_, bytes);
        bytes = {};
        if (!CloseHandle(file_) && error == 0) error = GetLastError();
        file_ = INVALID_HANDLE_VALUE;
        if (error == 0 && !MoveFileExW(temporary_.c_str(), path_.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = GetLastError();
        if (error != 0) {
            DeleteFileW(temporary_.c_str());
            return write_failure_reason(error);
        }
        return std::nullopt;
    }

private:
    void discard()
    {
        if (file_ == INVALID_HANDLE_VALUE) return;
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        DeleteFileW(temporary_.c_str());
    }

    std::wstring path_, temporary_;
    PictureFormat format_;
    PictureTexts texts_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace

std::wstring from_utf8(const std::string& text)
{
    if (text.empty()) return {};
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
    if (const DWORD error = file->open()) return write_failure_reason(error);
    return std::unique_ptr<PictureTarget>(std::move(file));
}

std::optional<std::string> write_picture_png(const std::vector<std::uint32_t>& pixels, int width,
                                             int height, const PictureTexts& texts,
                                             const std::wstring& path)
{
    WicPictureFile file(path, PictureFormat::kPng, texts);
    if (const DWORD error = file.open()) return write_failure_reason(error);
    return file.write_pixels(pixels, width, height);
}

}  // namespace fractals
