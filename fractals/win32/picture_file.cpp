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

// The picture as PNG bytes, without text chunks; the reason on failure.
std::optional<std::string> encode_png(const std::vector<std::uint32_t>& pixels, int width,
                                      int height, std::vector<std::uint8_t>& png)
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
        result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put());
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

// Writes `bytes` to a new file `temporary`, then puts it in place of `path`.
// Returns GetLastError's code, 0 when done; the temporary file never stays.
DWORD write_through_temporary(const std::vector<std::uint8_t>& bytes, const std::wstring& temporary,
                              const std::wstring& path)
{
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD error = 0;
    std::size_t written = 0;
    while (written < bytes.size() && error == 0) {
        const auto chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 24));
        DWORD done = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr) || done == 0)
            error = GetLastError() != 0 ? GetLastError() : ERROR_DISK_FULL;
        written += done;
    }
    if (error == 0 && !FlushFileBuffers(file)) error = GetLastError();
    if (!CloseHandle(file) && error == 0) error = GetLastError();
    if (error == 0 && !MoveFileExW(temporary.c_str(), path.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != 0) DeleteFileW(temporary.c_str());
    return error;
}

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

std::optional<std::string> write_picture_png(const std::vector<std::uint32_t>& pixels, int width,
                                             int height, const PictureTexts& texts,
                                             const std::wstring& path)
{
    std::vector<std::uint8_t> png;
    if (auto failure = encode_png(pixels, width, height, png)) return failure;
    // The encoder writes no text of its own: the chunks go in by hand.
    auto with_texts = with_png_texts(png, texts);
    if (!with_texts) return encoding_failure(WINCODEC_ERR_BADIMAGE);
    png.clear();
    png.shrink_to_fit();
    const std::wstring temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    const DWORD error = write_through_temporary(*with_texts, temporary, path);
    if (error != 0) return write_failure_reason(error);
    return std::nullopt;
}

}  // namespace fractals
