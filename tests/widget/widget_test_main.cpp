// Runs the widget tests on Qt's offscreen platform with one screen and no fake
// window frame, so that top-level positions are exactly what the program asks
// for. RIVAROZ_TEST_DPI sets the screen's logical DPI (96 by default) and
// RIVAROZ_TEST_BASE_DPI the DPI that Qt takes as scale 1 (the same by
// default): 144 over 96 gives a device pixel ratio of 1.5.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* dpi = std::getenv("RIVAROZ_TEST_DPI");
    const std::string logical_dpi = dpi ? dpi : "96";
    const char* base_dpi = std::getenv("RIVAROZ_TEST_BASE_DPI");
    const std::string logical_base_dpi = base_dpi ? base_dpi : logical_dpi;
    QTemporaryDir config_dir;
    const QString config_path = config_dir.filePath(QStringLiteral("screen.json"));
    QFile config(config_path);
    if (!config.open(QIODevice::WriteOnly)) return 2;
    config.write(
        ("{\"windowFrameMargins\": false, \"screens\": [{\"name\": \"s0\", \"x\": 0, \"y\": 0, "
         "\"width\": 1920, \"height\": 1200, \"logicalDpi\": " +
         logical_dpi + ", \"logicalBaseDpi\": " + logical_base_dpi + ", \"dpr\": 1}]}")
            .c_str());
    config.close();
    const std::string platform = "offscreen:configfile=" + config_path.toStdString();
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    QApplication application(argc, argv);
    // The offscreen platform cannot restack windows or grab the keyboard, and
    // says so every time.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (message.contains(QLatin1String("This plugin does not support"))) return;
        if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    return RUN_ALL_TESTS();
}
