/*
 * Lists the platform names Qt could load by reading each plugin file's embedded metadata, which
 * QPluginLoader::metaData gives without loading the library. Folders are scanned in Qt's
 * library-path order, then the folder the environment names. Names are lower-cased and kept once
 * each, in the order first found.
 */
#include "backends/qt/startup/platform_plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <algorithm>

namespace rivaroz::qt {

namespace {

// A plugin whose IID starts with this text is a platform plugin; startsWith accepts whatever
// follows it.
constexpr QLatin1StringView kPlatformInterface(
    "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface");

void add_names_in(const QString& folder, std::vector<std::string>& names)
{
    const QDir directory(folder);
    for (const QString& file : directory.entryList(QDir::Files)) {
        // A file that is not a plugin gives empty metadata, and its empty IID fails the check
        // below.
        const QJsonObject header = QPluginLoader(directory.filePath(file)).metaData();
        if (!header.value(QStringLiteral("IID")).toString().startsWith(kPlatformInterface))
            continue;
        const QJsonArray keys = header.value(QStringLiteral("MetaData"))
                                    .toObject()
                                    .value(QStringLiteral("Keys"))
                                    .toArray();
        for (const QJsonValue& key : keys) {
            // Lower-cased so that spellings differing only in case count as one name; empty keys
            // are dropped.
            std::string name = key.toString().toLower().toStdString();
            if (!name.empty() && std::ranges::find(names, name) == names.end())
                names.push_back(std::move(name));
        }
    }
}

}  // namespace

std::vector<std::string> platform_plugin_names()
{
    // Where Qt looks: its own plugin folders (QT_PLUGIN_PATH included), and
    // the folder QT_QPA_PLATFORM_PLUGIN_PATH names.
    std::vector<std::string> names;
    // A library path P is scanned as P/platforms.
    for (const QString& folder : QCoreApplication::libraryPaths())
        add_names_in(folder + QStringLiteral("/platforms"), names);
    const QString named_folder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    // This folder is scanned as given, without a platforms subfolder; an unset or empty variable
    // adds nothing.
    if (!named_folder.isEmpty()) add_names_in(named_folder, names);
    return names;
}

}  // namespace rivaroz::qt
