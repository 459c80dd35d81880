// How labels and frames draw: the mnemonic letter of a label, and a frame's
// caption in its top border.
#include <QPainter>
#include <QTest>

#include "backends/qt/controls.h"
#include "backends/qt/fonts.h"
#include "gtest/gtest.h"
#include "ink.h"
#include "ui/mnemonic.h"
#include "ui/realisation_plan.h"

namespace rivaroz::testing {
namespace {

// Draws the text with QPainter in the widget's font and palette colours, at its device pixel
// ratio, as a reference with no underline.
QImage draw_plain_text(const QWidget& like, const QString& text)
{
    const qreal ratio = like.devicePixelRatioF();
    // The image is sized in device pixels. Setting its ratio lets the painter work in logical
    // coordinates, as the widget does.
    QImage image(like.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(like.palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.setFont(like.font());
    painter.setPen(like.palette().color(QPalette::WindowText));
    painter.drawText(QRect(QPoint(0, 0), like.size()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return image;
}

TEST(MnemonicLabel, DrawsItsLetterUnderlinedAndNoAmpersand)
{
    for (const char* caption : {"&Salida", "Fractal &E", "A&cerca de ...."}) {
        SCOPED_TRACE(caption);
        QWidget host;
        // The label is a child of host and is deleted with it at the end of each iteration.
        auto* label = new qt::MnemonicLabel(QString::fromUtf8(caption), false, &host);
        label->setFont(qt::resolve_font(ui::kDefaultControlFont));
        label->setGeometry(0, 0, 120, 20);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

        // Drawn as the text without its ampersand, with a line below the
        // marked letter. Glyphs after the letter may sit a fraction of a
        // pixel apart from the plain drawing, so only its extent is compared.
        const QString drawn_text = QString::fromStdString(ui::strip_mnemonic(caption));
        const QImage drawn = grab_image(*label);
        const QImage plain = draw_plain_text(*label, drawn_text);
        ASSERT_EQ(drawn.size(), plain.size());
        const QRgb background = label->palette().color(QPalette::Window).rgb();
        const QFontMetrics metrics(label->font());
        // The ampersand's index in the caption is the index of the marked letter in drawn_text.
        // For "Fractal &E", amp is 8 and drawn_text.at(8) is 'E'.
        const qsizetype amp = QString::fromUtf8(caption).indexOf(QLatin1Char('&'));
        const qreal ratio = label->devicePixelRatioF();
        // The letter's box starts at the advance of the text before it and is as wide as the
        // letter's own advance, scaled to device pixels.
        const QRect letter =
            to_device(QRect(metrics.horizontalAdvance(drawn_text.left(amp)), 0,
                            metrics.horizontalAdvance(drawn_text.at(amp)), label->height()),
                      ratio);

        // Stops 2 device pixels before the letter. For "&Salida" the letter starts at 0, the width
        // is negative and the loops run zero times.
        const QRect before(0, 0, letter.left() - static_cast<int>(2 * ratio), drawn.height());
        int differing = 0;
        for (int y = before.top(); y <= before.bottom(); ++y) {
            for (int x = before.left(); x <= before.right(); ++x)
                differing += drawn.pixel(x, y) != plain.pixel(x, y);
        }
        EXPECT_EQ(differing, 0) << "the text before the letter is the plain text";
        // Scans columns from the right and returns the first one holding any non-background pixel,
        // or -1 for a blank image.
        const auto rightmost_ink = [&](const QImage& image) {
            for (int x = image.width() - 1; x >= 0; --x) {
                if (ink_in(image, QRect(x, 0, 1, image.height()), background) > 0) return x;
            }
            return -1;
        };
        // The tolerance of ratio+1 device pixels allows for the sub-pixel glyph shifts noted
        // above.
        EXPECT_NEAR(rightmost_ink(drawn), rightmost_ink(plain), ratio + 1)
            << "no ampersand widens the text";

        // A band from the baseline down through the descent plus one row. Pixels inked here but
        // blank in the plain drawing belong to the underline.
        const QRect below_letter(letter.left(), static_cast<int>(metrics.ascent() * ratio),
                                 letter.width(), static_cast<int>(metrics.descent() * ratio) + 1);
        int underline = 0;
        for (int y = below_letter.top(); y <= below_letter.bottom(); ++y) {
            for (int x = below_letter.left(); x <= below_letter.right(); ++x) {
                underline += drawn.pixel(x, y) != background && plain.pixel(x, y) == background;
            }
        }
        EXPECT_GT(underline, 0) << "the mnemonic letter is underlined";
    }
}

// The first row, from the top, that is mostly border.
int border_row(const QImage& image, QRgb background)
{
    // A row counts as border when more than half of its pixels are ink. The result is -1 when no
    // row qualifies.
    for (int y = 0; y < image.height(); ++y) {
        if (ink_in(image, QRect(0, y, image.width(), 1), background) * 2 > image.width()) return y;
    }
    return -1;
}

TEST(FrameBox, CaptionBreaksTheTopBorderAndNoCaptionLeavesItWhole)
{
    QWidget host;
    host.resize(400, 400);
    auto* blank = new qt::FrameBox(QString(), &host);
    auto* captioned = new qt::FrameBox(QStringLiteral("Como Salir"), &host);
    for (auto* frame : {blank, captioned})
        frame->setFont(qt::resolve_font(ui::kDefaultControlFont));
    blank->setGeometry(10, 10, 350, 140);
    captioned->setGeometry(10, 200, 350, 140);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QRgb background = host.palette().color(QPalette::Window).rgb();

    const QImage whole = grab_image(*blank);
    const int whole_row = border_row(whole, background);
    ASSERT_GE(whole_row, 0);
    EXPECT_LE(whole_row, 2) << "without caption the border runs along the top";
    // Skips two pixels at each end of the row; every pixel in between must be ink.
    const int inner_width = whole.width() - 4;
    EXPECT_EQ(ink_in(whole, QRect(2, whole_row, inner_width, 1), background), inner_width)
        << "an unbroken border";

    const QImage broken = grab_image(*captioned);
    const int broken_row = border_row(broken, background);
    // With a caption the border row must lie below row 2, so it runs through the caption's height.
    ASSERT_GT(broken_row, 2) << "the border lies lower, through the caption";
    const qreal ratio = captioned->devicePixelRatioF();
    const int caption_width =
        static_cast<int>(QFontMetrics(captioned->font()).horizontalAdvance("Como Salir") * ratio);
    // Caption letters may cross the border row; the gap is where the border's
    // own colour is missing.
    const QRgb border = broken.pixel(broken.width() - 10, broken_row);
    int gap = 0;
    int longest_gap = 0;
    int gap_end = 0;
    for (int x = 0; x < broken.width(); ++x) {
        // gap counts consecutive pixels that are not the border colour, and the longest run and
        // its last x are kept. A run over x=20..90 gives longest_gap 71 and gap_end 90.
        gap = broken.pixel(x, broken_row) != border ? gap + 1 : 0;
        if (gap > longest_gap) {
            longest_gap = gap;
            gap_end = x;
        }
    }
    EXPECT_GE(longest_gap, caption_width) << "the border is broken where the caption stands";
    // The region above the border row across the gap. Ink must appear there and in the same-sized
    // region just below the row.
    const QRect caption_area(gap_end - longest_gap + 1, 0, longest_gap, broken_row);
    EXPECT_GT(ink_in(broken, caption_area, background), 0) << "the caption straddles the border";
    EXPECT_GT(ink_in(broken, caption_area.translated(0, broken_row + 1), background), 0);
}

}  // namespace
}  // namespace rivaroz::testing
