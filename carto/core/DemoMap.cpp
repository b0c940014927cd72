/*
 * Builds the demo map on disk and reads its object names back. For each entry of the table list,
 * WriteDemoMap takes fixed generator options, writes the map file if it is missing, then writes a
 * matching names file if that is missing. The position in the list selects both options and naming
 * style, so list and switch statements must stay in the same order. Seeds are fixed per table,
 * which makes a table come out the same each time.
 */
#include "carto/core/DemoMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <random>

#include "carto/core/MapSetGenerator.h"

namespace kdv::carto {

namespace {

// An invented land south of the equator.
const TFloatRect kLand{-78.0, 6.0, -36.0, -54.0};

// Options not set here keep the defaults of MapSetOptions. New numbers affect only files written
// afterwards, because WriteDemoMap leaves existing ones alone.
MapSetOptions demoOptions(int table) {
    MapSetOptions o;
    o.Seed = 5300 + std::uint32_t(table);
    o.Extents = kLand;
    o.Columns = 8;
    o.Rows = 8;
    switch (table) {
        case 0:  // countries
            o.Regions = 14;
            o.MinRegionSize = 0.07;
            o.MaxRegionSize = 0.13;
            o.MaxRingVertices = 40;
            break;
        case 1:  // states
            o.Regions = 90;
            o.MinRegionSize = 0.02;
            o.MaxRegionSize = 0.045;
            o.MaxRingVertices = 24;
            break;
        case 2:  // main roads
            o.Roads = 120;
            o.RoadStep = 0.025;
            o.MaxRoadVertices = 14;
            break;
        default:  // secondary roads
            o.Roads = 160;
            o.RoadStep = 0.012;
            o.MaxRoadVertices = 10;
            break;
    }
    return o;
}

QStringList inventedNames(int table, int count) {
    static const char* const syllables[] = {"ba", "ca", "da", "ga", "ja", "la", "ma",  "na",
                                            "pa", "ra", "sa", "ta", "va", "xu", "bo",  "co",
                                            "do", "go", "lo", "mo", "no", "po", "ro",  "so",
                                            "ti", "vi", "ri", "mi", "ne", "te", "que", "gua"};
    // The standard fixes the output sequence of mt19937, and the raw values are reduced with a
    // plain remainder, so the names do not depend on the library's distributions.
    std::mt19937 rng(7100 + unsigned(table));
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QString word;
        // Two to four syllables, so the word is never empty when its first letter is raised below.
        const int n = 2 + int(rng() % 3);
        for (int k = 0; k < n; ++k)
            word += QLatin1String(syllables[rng() % std::size(syllables)]);
        word[0] = word[0].toUpper();
        switch (table) {
            case 0:
                names << QStringLiteral("República de ") + word;
                break;
            case 1:
                names << word;
                break;
            case 2:
                // Numbers step by three and so stay distinct: i = 0 gives BR-100 and i = 2 gives
                // BR-106.
                names << QStringLiteral("BR-%1").arg(100 + i * 3);
                break;
            default:
                names << QStringLiteral("Estrada ") + word;
                break;
        }
    }
    return names;
}

}  // namespace

QString DemoMapNamesFile(const QString& cgfPath) {
    // Only the last suffix is replaced: ESTADOS_.CGF gives ESTADOS_.nomes.
    const QFileInfo f(cgfPath);
    return f.dir().filePath(f.completeBaseName() + QStringLiteral(".nomes"));
}

bool WriteDemoMap(const QString& folder, QString* error) {
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    int table = 0;
    for (const DemoMapTable& t : kDemoMapTables) {
        const MapSetOptions o = demoOptions(table);
        const QString cgf = QDir(folder).filePath(QLatin1String(t.File));
        try {
            if (!QFileInfo::exists(cgf))
                MapSetGenerator::write(o, cgf);
        } catch (const std::exception& e) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(cgf, QString::fromUtf8(e.what()));
            return false;
        }
        const QString namesFile = DemoMapNamesFile(cgf);
        // Checked apart from the map file, so lost names can be rebuilt without touching the map;
        // the count comes from the same options.
        if (!QFileInfo::exists(namesFile)) {
            const QStringList names = inventedNames(table, o.objectCount());
            QByteArray text;
            for (int i = 0; i < names.size(); ++i)
                text += QStringLiteral("%1;%2\n").arg(i + 1).arg(names[i]).toUtf8();
            // QSaveFile puts the file in place only on commit. A failed write thus leaves no
            // partial file that the existence check would accept on the next run.
            QSaveFile out(namesFile);
            if (!out.open(QIODevice::WriteOnly) || out.write(text) < 0 || !out.commit()) {
                if (error)
                    *error = QStringLiteral("%1: %2").arg(namesFile, out.errorString());
                return false;
            }
        }
        ++table;
    }
    return true;
}

QStringList DemoMapNames(const QString& cgfPath) {
    QFile f(DemoMapNamesFile(cgfPath));
    QStringList names;
    if (!f.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const int sep = line.indexOf(';');
        // Lines without an id part are passed over, including the empty piece after the final
        // newline. The id is not read: a name's index follows from the order of the lines. Cutting
        // at the first semicolon lets a name contain more of them.
        if (sep > 0)
            names << QString::fromUtf8(line.mid(sep + 1));
    }
    return names;
}

}  // namespace kdv::carto
