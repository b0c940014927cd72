/*
 * Fills a folder with the demo map, its attribute tables and the city street grids, leaving alone
 * what is already there. EscreveMapaDemo has the engine's map written first, because the attribute
 * tables take their names, or their number of rows, from the CGF files. Rows are numbered from 1
 * in list order, and that number in C_OBJ ties a row to its map object. The helpers report failure
 * by throwing, which EscreveMapaDemo turns into false and a message.
 */
#include "maps/vector/MapaDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfTable.h"
#include "carto/core/DemoMap.h"
#include "maps/vector/DbfTable.h"

namespace kdv::maps::vector {

namespace {

// Streets each way of a city's grid and the distance between them (degrees, about 320 m).
constexpr int kRuas = 15;
constexpr double kQuadra = 0.003;

// Decimals keeps its default of 0, so ids are written as whole numbers of up to 10 digits.
const DbfField kCObj{QStringLiteral("C_OBJ"), 'N', 10};

QString caminho(const QString& pasta, const QString& arquivo) {
    return QDir(pasta).filePath(arquivo);
}

// Tests only that the file exists: a table from an earlier run keeps its content even if the lists
// here have changed.
void escreveSeFalta(const QString& arquivo, const QList<DbfField>& campos,
                    const QList<QVariantList>& linhas) {
    if (!QFileInfo::exists(arquivo))
        WriteDbfTable(arquivo, campos, linhas);
}

// A road's attributes: every third road has two lanes each way, three of four are paved.
QList<QVariantList> atributosRodovias(const QStringList& nomes) {
    // The two rules run independently over the id: road 3 is double and paved, road 4 single and
    // unpaved, road 12 double and unpaved.
    QList<QVariantList> linhas;
    for (int i = 0; i < nomes.size(); ++i) {
        const int id = i + 1;
        linhas << QVariantList{
            id, nomes[i], id % 3 == 0 ? QStringLiteral("DUPLA") : QStringLiteral("SIMPLES"),
            id % 4 == 0 ? QStringLiteral("NÃO PAVIMENTADA") : QStringLiteral("PAVIMENTADA")};
    }
    return linhas;
}

QList<QVariantList> comNomes(const QStringList& nomes) {
    QList<QVariantList> linhas;
    for (int i = 0; i < nomes.size(); ++i)
        linhas << QVariantList{i + 1, nomes[i]};
    return linhas;
}

// The grid's streets, west-east ones first, then south-north ones; their names in the same order.
void escreveMapaCidade(const QString& cgf, const MapaCidadeDemo& cidade, QStringList& nomes) {
    carto::TCGFTable t;
    t.setReadOnly(false);
    t.setDiskLocation(cgf);
    t.setDescription(QStringLiteral("Ruas de ") + QString::fromLatin1(cidade.Mapa));
    t.CreateTable();
    // Half the side of the grid: 14 gaps of 0.003 make 0.042 degrees, so lines run from -0.021 to
    // +0.021 around the city. For CAMPINAS that is longitude -47.0818 to -47.0398, and street i =
    // 7 passes through the centre.
    const double meio = (kRuas - 1) * kQuadra / 2;
    for (int sentido = 0; sentido < 2; ++sentido) {
        for (int i = 0; i < kRuas; ++i) {
            carto::ByteStream s;
            s.writeI32(1);
            s.writeI32(kRuas);
            for (int k = 0; k < kRuas; ++k) {
                // The first offset is fixed for the street, the second runs along it. In the first
                // pass the running one goes to the longitude, in the second to the latitude, which
                // turns the street by 90 degrees.
                const double ao = -meio + i * kQuadra, ro = -meio + k * kQuadra;
                s.writeF64(cidade.Longitude + (sentido == 0 ? ro : ao));
                s.writeF64(cidade.Latitude + (sentido == 0 ? ao : ro));
            }
            // Writing left the position at the end of the stream; AddPolyline has to start at the
            // counts.
            s.seek(0);
            t.AddPolyline(s, carto::CanvasPen{carto::clGray, 1, carto::psSolid, carto::pmCopy});
            // Names are appended in step with the polylines, so comNomes numbers RUA 1 to RUA 15
            // as 1 to 15 and AVENIDA 1 to AVENIDA 15 as 16 to 30.
            nomes << (sentido == 0 ? QStringLiteral("RUA %1").arg(i + 1)
                                   : QStringLiteral("AVENIDA %1").arg(i + 1));
        }
    }
    t.Deactivate();
}

}  // namespace

// The order fixes the ids: Peru, the eighth entry, belongs to object 8, and a name inserted before
// it would shift every later country.
QStringList PaisesDemo() {
    return {QStringLiteral("Brasil"),
            QStringLiteral("Argentina"),
            QStringLiteral("Bolivia"),
            QStringLiteral("Chile"),
            QStringLiteral("Colombia"),
            QStringLiteral("Equador"),
            QStringLiteral("Guiana"),
            QStringLiteral("Peru"),
            QStringLiteral("Paraguai"),
            QStringLiteral("Suriname"),
            QStringLiteral("Trinidad & Tobago"),
            QStringLiteral("Uruguai"),
            QStringLiteral("Venezuela"),
            QStringLiteral("Guiana Francesa")};
}

bool EscreveMapaDemo(const QString& pasta, QString* erro) {
    if (!carto::WriteDemoMap(pasta, erro))
        return false;
    // Holds the file being worked on, so that the handler at the end can name it in the message.
    QString atual;
    try {
        atual = caminho(pasta, QStringLiteral("AMERICADOSUL_.DBF"));
        const int paises =
            int(carto::DemoMapNames(caminho(pasta, QStringLiteral("AMERICADOSUL_.CGF"))).size());
        // Cuts the list to the number of objects in the map, so that no row refers to a country
        // the map lacks.
        const QStringList nomesPaises = PaisesDemo().mid(0, paises);
        escreveSeFalta(atual, {kCObj, {QStringLiteral("PAIS"), 'C', 30}}, comNomes(nomesPaises));

        atual = caminho(pasta, QStringLiteral("RODOVIAS_.DBF"));
        escreveSeFalta(atual,
                       {kCObj,
                        {QStringLiteral("RODOVIA1"), 'C', 20},
                        {QStringLiteral("PISTA"), 'C', 10},
                        {QStringLiteral("PAVIMENTO"), 'C', 20}},
                       atributosRodovias(
                           carto::DemoMapNames(caminho(pasta, QStringLiteral("RODOVIAS_.CGF")))));

        atual = caminho(pasta, QStringLiteral("RODOVIASAS_.DBF"));
        escreveSeFalta(
            atual, {kCObj, {QStringLiteral("RODOVIA"), 'C', 30}},
            comNomes(carto::DemoMapNames(caminho(pasta, QStringLiteral("RODOVIASAS_.CGF")))));

        for (const MapaCidadeDemo& cidade : kMapasCidadeDemo) {
            const QString base = QString::fromLatin1(cidade.Mapa);
            atual = caminho(pasta, base + QStringLiteral(".CGF"));
            const QString dbf = caminho(pasta, base + QStringLiteral(".DBF"));
            // The two files count as a pair: if either is missing both are written again, so the
            // names match the grid.
            if (QFileInfo::exists(atual) && QFileInfo::exists(dbf))
                continue;
            QStringList ruas;
            QFile::remove(atual);
            try {
                escreveMapaCidade(atual, cidade, ruas);
            } catch (...) {
                // A half-written grid is removed, as a later run would otherwise find the file and
                // could take it for a finished one.
                QFile::remove(atual);
                throw;
            }
            atual = dbf;
            WriteDbfTable(dbf, {kCObj, {QStringLiteral("NOME"), 'C', 40}}, comNomes(ruas));
        }
    } catch (const std::exception& e) {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(atual, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

}  // namespace kdv::maps::vector
