#include <gtest/gtest.h>

#include <QCoreApplication>

#include "backends/qt/startup/start_up.h"

namespace {

// Qt's translations are installed with the test dependencies; a wrong file
// name or folder leaves every one of these in English.
TEST(QtTexts, TheSaveDialogAndStandardButtonsSpeakSpanish)
{
    int argc = 1;
    char name[] = "startup_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    rivaroz::qt::use_spanish_for_qt_texts();

    struct Case {
        const char* context;
        const char* english;
        const char* spanish;
    };
    const Case cases[] = {
        {"QPlatformTheme", "Save", "Guardar"},
        {"QPlatformTheme", "Cancel", "Cancelar"},
        {"QFileDialog", "File &name:", "&Nombre de fichero:"},
        {"QFileDialog", "Files of type:", "Ficheros de tipo:"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QCoreApplication::translate(c.context, c.english).toStdString(), c.spanish)
            << c.context << " " << c.english;
    }
}

}  // namespace
