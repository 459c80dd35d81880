// The About card: a frameless credits card over the emblem, closed by its one
// button, and what ending the program does to it.
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "backends/qt/controls.h"
#include "backends/qt/surface.h"
#include "handler_spy.h"
#include "ink.h"

namespace rivaroz::testing {
namespace {

// Fixture for the About card: each test starts with the strip running and the card already opened
// from Form1's "mabout" item, on the spied registry so that handler runs can be counted.
class AboutCardTest : public SpiedAppFixture {
public:
    void SetUp() override
    {
        // Form1 has to be started before its menu can be clicked; open_card then asserts that the
        // card is shown and active.
        registry->start();
        open_card();
    }

    // A failed ASSERT inside this helper returns only from the helper, so a test that calls it
    // partway through goes on with the failure recorded.
    void open_card()
    {
        registry->on_click("Form1", {"mabout"});
        // Delivers the posted events, so the Click handler's show has taken effect before the
        // visibility check.
        settle();
        ASSERT_TRUE(registry->is_visible("Form2"));
        // The focus check in the first test relies on this: only the active window's button can
        // report hasFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card()));
    }

    // Each call looks Form2 up again through the registry, so after an unload and reopen it
    // returns the new widget.
    qt::TopLevelWidget& card() const { return window("Form2"); }
    QPushButton& button() const { return control_as<QPushButton>("Form2", {"Command1"}); }
};

TEST_F(AboutCardTest, IsAFramelessCardAtItsPlaceWithTheFocusOnItsButton)
{
    const Qt::WindowFlags flags = card().windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint) << "no title bar, no frame, nothing to drag";
    // Twips become pixels through px. At 96 DPI: 1755→117, 75→5, 6000→400, 6960→464, so the client
    // area is 400×464 at (117,5).
    EXPECT_EQ(QRect(card().client_origin(), card().client_size()),
              QRect(px(1755), px(75), px(6000), px(6960)));
    EXPECT_EQ(card().frameGeometry(), card().geometry()) << "the client area is the whole window";
    // Equal minimum and maximum sizes leave the card with no room to be resized.
    EXPECT_EQ(card().minimumSize(), card().maximumSize());
    EXPECT_FALSE(card().windowIcon().isNull());
    EXPECT_EQ(card().windowTitle(), "Doda");

    std::vector<QString> focusable;
    // Collects the names of the visible children that can take focus; the button must be the only
    // one.
    for (QWidget* child : card().findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus && child->isVisibleTo(&card()))
            focusable.push_back(child->objectName());
    }
    EXPECT_EQ(focusable, std::vector<QString>{"Command1"});
    EXPECT_TRUE(button().hasFocus());
}

TEST_F(AboutCardTest, EmblemFillsTheCardAtNaturalSizeWithLinesAndClearLabelsOverIt)
{
    // The emblem is read straight from the resources, so drawn pixels can be compared with its
    // source pixels.
    const QImage emblem(QStringLiteral(":/assets/emblem.bmp"));
    ASSERT_EQ(emblem.size(), QSize(400, 466));
    const QImage drawn = grab_image(card().client_area());
    const qreal ratio = card().devicePixelRatioF();
    // The grab is in device pixels, so its size is the client size times the ratio.
    ASSERT_EQ(drawn.size(), card().client_size() * ratio);

    // At 96 DPI the card is 464 pixels high and the emblem's last two rows are
    // cut; where the card is taller the emblem is not stretched to fill it.
    const QImage under = emblem.convertToFormat(QImage::Format_RGB32);
    // Only rows present in both images are compared. At 96 DPI drawn height is 464 and the emblem
    // is 466, so rows is 464 and the bottom samples sit at y=463.
    const int rows = std::min(drawn.height(), emblem.height());
    for (const QPoint at :
         {QPoint(0, 0), QPoint(399, rows - 1), QPoint(200, rows - 1), QPoint(390, 200)}) {
        EXPECT_EQ(drawn.pixel(at), under.pixel(at)) << at.x() << "," << at.y();
    }
    // When the card is more than two rows taller than the emblem, a point two rows below it must
    // show the window colour, which proves the emblem was not stretched.
    if (drawn.height() > emblem.height() + 2) {
        EXPECT_EQ(drawn.pixel(200, emblem.height() + 2),
                  card().palette().color(QPalette::Window).rgb());
    }

    // The three rules, in the text colour.
    const QRgb rule = card().palette().color(QPalette::WindowText).rgb();
    // Converts a twip position to device pixels: px first, then scaled by the ratio and truncated.
    // At 96 DPI and ratio 1, (3000,600) gives (200,40).
    const auto device = [&](int x_twips, int y_twips) {
        return QPoint(static_cast<int>(px(x_twips) * ratio), static_cast<int>(px(y_twips) * ratio));
    };
    for (const QPoint at : {device(3000, 600), device(900, 5880), device(5000, 5880)}) {
        EXPECT_EQ(drawn.pixel(at), rule) << at.x() << "," << at.y();
    }

    // Beyond the end of its text a label shows the emblem, not a background.
    auto& credit = control_as<qt::MnemonicLabel>("Form2", {"Label5"});
    // An 8-pixel-wide strip at the right end of the label, in logical coordinates, turned into
    // device pixels by to_device.
    const QRect past_text = to_device(QRect(credit.geometry().right() - 8, credit.geometry().top(),
                                            8, credit.geometry().height()),
                                      ratio);
    // The strip must fall within the emblem's width, so that under.pixel stays in range.
    ASSERT_LE(past_text.right(), under.width() - 1);
    for (int y = past_text.top(); y <= past_text.bottom(); ++y) {
        for (int x = past_text.left(); x <= past_text.right(); ++x) {
            // ASSERT stops at the first differing pixel instead of reporting every pixel of the
            // strip.
            ASSERT_EQ(drawn.pixel(x, y), under.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(AboutCardTest, CaptionsFontsAndPlacesAsDescribed)
{
    // One row per control. The twips rectangle holds x, y, width and height, each converted
    // through px before comparison.
    struct Expected {
        const char* name;
        const char* caption;
        const char* face;
        double points;
        QRect twips;
    };
    const Expected expected[] = {
        {"Command1", "&Continua", "MS Sans Serif", 8, {4560, 6480, 1335, 375}},
        {"Label14",
         "Villa Almena, 14 de marzo de 1997",
         "MS Sans Serif",
         8,
         {240, 6480, 4215, 255}},
        {"Label13", "E-mail : orvalix@example.com", "MS Sans Serif", 13.5, {240, 6000, 5655, 495}},
        {"Label12", "Villa Almena, 1997", "MS Sans Serif", 12, {3000, 4920, 2655, 255}},
        {"Label11", "Orvalix", "Dahrlin", 27.75, {1920, 5280, 2175, 615}},
        {"Label10", "Derechos reservados", "MS Sans Serif", 12, {360, 4920, 2415, 375}},
        {"Label9", "Matías Arredondo Lugo", "MS Sans Serif", 12, {2760, 4320, 2895, 495}},
        {"Label8", "Nicanor Velasco Urdiales", "MS Sans Serif", 12, {2760, 3960, 3255, 375}},
        {"Label7",
         "Diseño Grafico :  Irene Balmaceda",
         "MS Sans Serif",
         12,
         {960, 3600, 3855, 375}},
        {"Label6",
         "Interfaz a Windows : Leandro Quesada Ruiz",
         "MS Sans Serif",
         12,
         {960, 3240, 5055, 495}},
        {"Label5", "Graficos :  Ulises Tamariz", "MS Sans Serif", 12, {960, 2760, 3015, 375}},
        {"Label4", "Programación :", "MS Sans Serif", 12, {240, 1680, 3255, 495}},
        {"Label3", "Version 2.2 ", "MS Sans Serif", 12, {240, 1200, 3255, 375}},
        {"Label2", "Fractales en 3D. ", "MS Sans Serif", 13.5, {240, 840, 5535, 615}},
        {"Label1", "Doda ", "Slicker", 21.75, {120, 120, 1455, 615}},
    };
    // Captions are read through the native window interface, the one the program itself sees,
    // rather than from the Qt widget.
    app::NativeWindow& native = registry->native("Form2");
    for (const Expected& each : expected) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(native.control_text({each.name}), each.caption);
        const QWidget& widget = control("Form2", {each.name});
        EXPECT_EQ(widget.font().family(), each.face);
        EXPECT_DOUBLE_EQ(widget.font().pointSizeF(), each.points);
        EXPECT_EQ(widget.geometry(), QRect(px(each.twips.x()), px(each.twips.y()),
                                           px(each.twips.width()), px(each.twips.height())));
        // Only labels are checked for transparency and for fitting on one line; the button skips
        // these checks.
        if (qobject_cast<const qt::MnemonicLabel*>(&widget)) {
            EXPECT_FALSE(widget.autoFillBackground()) << "every label is transparent";
            // The credits were written to stand on one line in their faces.
            const QString text = QString::fromUtf8(each.caption).trimmed();
            EXPECT_LE(QFontMetrics(widget.font()).horizontalAdvance(text), widget.width())
                << "wraps";
        }
    }
}

TEST_F(AboutCardTest, ContinuaByMouseOrAltCUnloadsTheCardAndTheNextOpenReloadsIt)
{
    struct Way {
        const char* what;
        // A plain function pointer is enough here, because both lambdas capture nothing and
        // convert to it.
        void (*press)(AboutCardTest&);
    };
    const Way ways[] = {
        {"mouse", [](AboutCardTest& t) { QTest::mouseClick(&t.button(), Qt::LeftButton); }},
        {"Alt+C",
         [](AboutCardTest& t) { QTest::keyClick(&t.button(), Qt::Key_C, Qt::AltModifier); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // A QPointer becomes null once its widget is deleted, so it tells a destroyed card apart
        // from a merely hidden one.
        QPointer<qt::TopLevelWidget> shown = &card();
        // Runs recorded before this press are skipped by count, so the check sees only this
        // round's click.
        const std::size_t mark = spy.runs.size();
        way.press(*this);
        // A mnemonic shows the button pressed for a moment before it clicks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !registry->is_loaded("Form2"); }, 2000));
        // Runs the deferred deletions, which is what nulls the QPointer.
        settle();
        EXPECT_EQ(spy.count("Form2 Command1", mark), 1);
        EXPECT_TRUE(shown.isNull()) << "the card and its state are discarded";
        EXPECT_TRUE(registry->is_visible("Form1"));
        EXPECT_FALSE(registry->has_ended());

        open_card();
        EXPECT_NE(&card(), shown.data());
    }
}

TEST_F(AboutCardTest, AcerdaWhileOpenOnlyBringsTheCardToTheFront)
{
    QPointer<qt::TopLevelWidget> shown = &card();
    // Brings Form1 forward and waits for it to be active, so that its menu is used while the card
    // stays loaded.
    registry->show_window("Form1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window("Form1")));
    registry->on_click("Form1", {"mhelp"});
    settle();
    EXPECT_TRUE(registry->is_visible("Form5")) << "the strip's menu works while the card is open";

    // Opening again while the card is loaded must give back the same widget and leave Form5 open.
    open_card();
    EXPECT_EQ(&card(), shown.data());
    EXPECT_TRUE(registry->is_visible("Form5"));
}

TEST_F(AboutCardTest, ExitWithTheCardAndHelpOpenEndsWithNoFurtherHandler)
{
    registry->on_click("Form1", {"mhelp"});
    settle();
    ASSERT_TRUE(registry->is_visible("Form5"));
    // Only runs recorded after this mark are compared below.
    const std::size_t mark = spy.runs.size();

    registry->on_click("Form1", {"mexit"});
    settle();
    EXPECT_TRUE(registry->has_ended());
    // RecordingBackend records each request to end the event loop; exactly one request, with code
    // 0, is expected.
    EXPECT_EQ(backend.quit_codes, std::vector<int>{0});
    // After the mark only Form1's mexit handler ran; closing the other forms must not run any Load
    // or Click handler.
    EXPECT_EQ(std::vector<std::string>(spy.runs.begin() + static_cast<long>(mark), spy.runs.end()),
              std::vector<std::string>{"Form1 mexit"});
    for (const char* name : {"Form1", "Form2", "Form3", "Form4", "Form5"})
        EXPECT_FALSE(registry->is_loaded(name)) << name;
    // After settling, no program window may remain among the application's top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<qt::TopLevelWidget*>(top))
            << "left behind: " << top->objectName().toStdString();
    }
}

}  // namespace
}  // namespace rivaroz::testing
