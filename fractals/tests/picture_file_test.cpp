// Saved pictures: a PNG that decodes to the picture with its text chunks, and
// nothing left behind when it cannot be written.
#include "picture_file.h"
#include "png_row_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds a row-major opaque test picture whose bits 16 to 23 grow with x, bits 8 to 15 with y and
// the low byte is x^y, so sampled pixels differ from their neighbours; for example (2,3) gives
// 0xff0e0f01.
std::vector<std::uint32_t> gradient(int width, int height)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(0xff000000u |
                             static_cast<std::uint32_t>(x * 7 << 16 | y * 5 << 8 | (x ^ y)));
    }
    return pixels;
}

TEST(PictureFile, DecodesToThePictureWithItsTextChunks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The name holds spaces and several dots before its extension.
    const QString path = folder.filePath(QStringLiteral("Fractal Kortiva 2026-12-13 18.04.12.png"));
    const auto pixels = gradient(37, 21);
    const QList<QPair<QString, QString>> texts{{"Title", "Fractal Kortiva"},
                                               {"Time", "12.500"},
                                               {"Camera", "eye 1.5 -0.25 3 target 0 0 0"}};
    EXPECT_FALSE(fractals::write_picture_png(pixels, 37, 21, texts, path).has_value());

    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(37, 21));
    // Converted so that pixel() returns 0xffRRGGBB values that compare directly with the gradient,
    // whatever format the decoder chose.
    image = image.convertToFormat(QImage::Format_RGB32);
    // Corners, edge middles and centre of the 37×21 picture: columns 0, 18 and 36 crossed with
    // rows 0, 10 and 20.
    for (int y : {0, 10, 20}) {
        for (int x : {0, 18, 36})
            EXPECT_EQ(image.pixel(x, y), pixels[static_cast<std::size_t>(y * 37 + x)]);
    }
    for (const auto& [key, value] : texts) EXPECT_EQ(image.text(key), value) << key.toStdString();
    // The finished picture must be the only file left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

TEST(PictureFile, AFolderThatCannotBeWrittenIsReportedAndLeftEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray folder_path = folder.path().toLocal8Bit();
    // 0555 leaves the folder readable and enterable but not writable, so creating any file inside
    // it fails.
    ASSERT_EQ(chmod(folder_path.constData(), 0555), 0);
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    // Root may write anywhere: the writing is tried by an ordinary user then.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is dropped before the user, because once the user id is no longer root the
        // group can no longer be changed; exit status 2 marks a failed drop.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        const auto failure = fractals::write_picture_png(gradient(8, 8), 8, 8, {}, path);
        // The child reports only through its exit status, 0 for the expected message and 1 for any
        // other or none; _exit skips atexit handlers and static destructors, which belong to the
        // parent.
        _exit(failure == QStringLiteral("no hay permiso para escribir en esa carpeta.") ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Write permission is given back before any assertion can return early, so QTemporaryDir can
    // still remove the folder.
    chmod(folder_path.constData(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no report, or not that permission was denied";
    // Hidden and system entries are listed too, so a leftover of any kind is caught.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

TEST(PictureFile, APathThatLeadsNowhereIsReported)
{
    QTemporaryDir folder;
    // An ordinary empty file, used below as though it were a folder on the path.
    QFile file(folder.filePath(QStringLiteral("a file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A missing parent and a parent that is a file must give different reasons.
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {{"missing/picture.png", "la carpeta no existe."},
                 {"a file/picture.png", "una parte de la ruta no es una carpeta."}};
    for (const auto& c : cases) {
        const auto failure = fractals::write_picture_png(
            gradient(4, 4), 4, 4, {}, folder.filePath(QString::fromUtf8(c.path)));
        ASSERT_TRUE(failure.has_value()) << c.path;
        EXPECT_EQ(*failure, QString::fromUtf8(c.reason)) << c.path;
    }
}

// The format the name asked for: its data under its name, text chunks in a PNG.
TEST(PictureFile, WrittenInTheFormatItWasOpenedFor)
{
    QTemporaryDir folder;
    const auto pixels = gradient(16, 9);
    // Each case expects the file to start with that format's signature, so a file named for one
    // format but encoded as another fails.
    const struct {
        const char* name;
        fractals::PictureFormat format;
        const char* reader_format;
        QByteArray magic;
    } cases[] = {{"a.jpg", fractals::PictureFormat::kJpeg, "jpeg", QByteArray("\xff\xd8\xff")},
                 {"b.bmp", fractals::PictureFormat::kBmp, "bmp", QByteArray("BM")},
                 {"c.png", fractals::PictureFormat::kPng, "png", QByteArray("\x89PNG")}};
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromUtf8(c.name));
        auto opened = fractals::open_picture_file(path, c.format, {{"Title", "Fractal Hoxtel"}});
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<fractals::PictureTarget>>(opened));
        auto& target = std::get<std::unique_ptr<fractals::PictureTarget>>(opened);
        EXPECT_FALSE(target->write(pixels, {16, 9}).has_value()) << c.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_TRUE(file.read(4).startsWith(c.magic)) << c.name;
        // Decoding with the format named shows that the data is a whole file of that kind, not
        // only a matching header.
        QImage image(path, c.reader_format);
        EXPECT_EQ(image.size(), QSize(16, 9)) << c.name;
        // Only the PNG case checks text, since only it is expected to carry text chunks.
        if (c.format == fractals::PictureFormat::kPng) {
            EXPECT_EQ(image.text("Title"), QString("Fractal Hoxtel"));
        }
    }
}

// Made before anything is drawn: a folder that cannot be written is known
// at once, and a file opened but never written leaves nothing behind.
TEST(PictureFile, OpeningTriesTheFolderAndAFileNeverWrittenLeavesNothing)
{
    QTemporaryDir folder;
    {
        // Opened and dropped at the end of this block without a write; the folder must be empty
        // afterwards.
        auto opened = fractals::open_picture_file(folder.filePath("given up.png"),
                                                  fractals::PictureFormat::kPng, {});
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<fractals::PictureTarget>>(opened));
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
    // A missing folder is reported by the opening itself, as a QString, before any pixels exist.
    const auto opened = fractals::open_picture_file(folder.filePath("missing/picture.png"),
                                                    fractals::PictureFormat::kPng, {});
    ASSERT_TRUE(std::holds_alternative<QString>(opened));
    EXPECT_EQ(std::get<QString>(opened), QString::fromUtf8("la carpeta no existe."));
}

// A PNG written a band of rows at a time, as pictures to keep are: the same
// pixels and text chunks as the picture written whole, whatever the bands.
TEST(PictureFile, WrittenInBandsDecodesToTheWholePicture)
{
    QTemporaryDir folder;
    // Sizes chosen so that bands of 8 and 13 rows leave a shorter last band: 31 = 3×8+7 = 2×13+5.
    constexpr int kWidth = 53, kHeight = 31;
    const auto pixels = gradient(kWidth, kHeight);
    // Non-ASCII text checks that the text chunks come through the same in both ways of writing.
    const QList<QPair<QString, QString>> texts{{"Title", QString::fromUtf8("Fractal Ñandú")},
                                               {"Time", "12.500"},
                                               {"Size", QString::fromUtf8("53 × 31")}};
    const QString whole_path = folder.filePath("whole.png");
    // write_picture_png returns an optional failure, so an empty result means success.
    ASSERT_FALSE(fractals::write_picture_png(pixels, kWidth, kHeight, texts, whole_path));
    const QImage whole = QImage(whole_path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(whole.size(), QSize(kWidth, kHeight));
    // One row at a time, two uneven band sizes, and the whole picture as a single band.
    for (const int band_rows : {1, 8, 13, kHeight}) {
        SCOPED_TRACE(testing::Message() << "bands of " << band_rows << " rows");
        const QString path = folder.filePath(QString("bands %1.png").arg(band_rows));
        auto opened = fractals::open_picture_file(path, fractals::PictureFormat::kPng, texts);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<fractals::PictureTarget>>(opened));
        auto& target = std::get<std::unique_ptr<fractals::PictureTarget>>(opened);
        ASSERT_TRUE(target->takes_rows());
        for (int first = 0; first < kHeight; first += band_rows) {
            // Clamps the last band; with 13-row bands, first reaches 26 and rows is min(13, 5) =
            // 5.
            const int rows = std::min(band_rows, kHeight - first);
            EXPECT_FALSE(
                target->write_rows(pixels.data() + first * kWidth, first, rows, {kWidth, kHeight}));
            // Nothing in the file's place until its last row is written.
            EXPECT_EQ(QFile::exists(path), first + rows == kHeight);
        }
        QImage image(path);
        ASSERT_FALSE(image.isNull());
        image = image.convertToFormat(QImage::Format_RGB32);
        // QImage equality compares every pixel, so the banded file must match the whole one
        // exactly.
        EXPECT_EQ(image, whole);
        for (const auto& [key, value] : texts)
            EXPECT_EQ(image.text(key), value) << key.toStdString();
    }
}

// JPEG and BMP are written by the toolkit, whole.
TEST(PictureFile, OnlyAPngTakesRows)
{
    QTemporaryDir folder;
    for (const auto format : {fractals::PictureFormat::kJpeg, fractals::PictureFormat::kBmp}) {
        // The name has no extension, so the format comes only from the argument.
        auto opened = fractals::open_picture_file(folder.filePath("x"), format, {});
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<fractals::PictureTarget>>(opened));
        EXPECT_FALSE(std::get<std::unique_ptr<fractals::PictureTarget>>(opened)->takes_rows());
    }
}

// Bytes that cannot be written (a full disk) fail the band they were in and
// every one after it; the PNG is never complete.
TEST(PngRowWriter, AFailedWriteFailsThatBandAndTheRest)
{
    const auto pixels = gradient(64, 64);
    // The first pass counts the bytes a complete 64×64 PNG takes when there is room for
    // everything.
    std::size_t whole = 0;
    {
        fractals::PngRowWriter writer(64, 64, {{"Title", "Fractal Ulbo"}},
                                      [&](std::span<const std::uint8_t> bytes) {
                                          whole += bytes.size();
                                          return true;
                                      });
        ASSERT_TRUE(writer.add_rows(pixels.data(), 64));
        ASSERT_TRUE(writer.complete());
    }
    // Room for nothing, for 40 bytes, for half the file and for all but its last byte; each must
    // run out before the end.
    for (const std::size_t room : {std::size_t{0}, std::size_t{40}, whole / 2, whole - 1}) {
        SCOPED_TRACE(testing::Message() << room << " bytes of room");
        std::size_t written = 0;
        fractals::PngRowWriter writer(64, 64, {{"Title", "Fractal Ulbo"}},
                                      [&](std::span<const std::uint8_t> bytes) {
                                          // A write that would overflow the room is refused whole,
                                          // and nothing of it is counted.
                                          if (written + bytes.size() > room) return false;
                                          written += bytes.size();
                                          return true;
                                      });
        bool failed = false;
        // Four bands of 16 rows; once one fails, every later add_rows must fail too.
        for (int first = 0; first < 64; first += 16) {
            const bool ok = writer.add_rows(pixels.data() + first * 64, 16);
            EXPECT_FALSE(failed && ok) << "a band after a failure";
            failed = failed || !ok;
        }
        // The failure must show in some band and not only at complete(), even with room for all
        // but one byte.
        EXPECT_TRUE(failed);
        EXPECT_FALSE(writer.complete());
    }
}

}  // namespace
