/*
 * Sets up a small map window over two in-memory tables and reads their contents back as plain
 * structures. Viewport events reach the controller cm through callbacks, cm works on cgfRodo and
 * has cmLabel as its companion for cgfLabel, and a test then looks at the tables with objetosDe or
 * at the point list with rota.
 */
#pragma once
// A host window for the route-stretch controller: a shown viewport whose layers are in-memory
// work tables (the route's and the labels'), the controllers as the window's children, the
// viewport's events wired as the map windows wire them, and readers of what a table holds.

#include <QWidget>
#include <memory>
#include <vector>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfTable.h"
#include "carto/core/PolyLineSet.h"
#include "carto/widgets/GraphicViewport.h"
#include "maps/vector/UControlMapa.h"

namespace kdv::test {

using carto::TCGFTable;
using carto::TFloatPoint;
using maps::vector::TControlMapa;
using maps::vector::TTipoID;

// An object of a table as stored.
struct Objeto {
    int Id = 0;
    // Stays -1 only in an object not filled from a table.
    int Tipo = -1;  // carto::TObjectType
    carto::TObjStyle Estilo;
    TFloatPoint Centro;
    int Forma = 0;                      // points: symbol shape
    int Tamanho = 0;                    // points: symbol size
    std::vector<TFloatPoint> Vertices;  // polylines
};

// Walks the ids from 1 to the last one and skips the deleted and the unreadable, so an object's
// place in the list need not match its Id. An inactive table gives an empty list.
inline std::vector<Objeto> objetosDe(TCGFTable& t) {
    std::vector<Objeto> lista;
    if (!t.Active())
        return lista;
    const int ultimo = t.GetLastObjectId();
    for (int id = 1; id <= ultimo; ++id) {
        carto::TSpatialObjInfo info;
        carto::ByteStream dados;
        if (!t.ReadObject(id, info, &dados) || info.Deleted)
            continue;
        Objeto o;
        o.Id = id;
        o.Tipo = info.ObjectType;
        o.Estilo = info.Style;
        o.Centro = info.Centroid;
        if (info.ObjectType == carto::otPoint) {
            dados.seek(0);
            // The first four bytes pack shape and size: 0x000C0023 gives Forma 35 from the low
            // half and Tamanho 12 from the high half.
            const std::uint32_t simbolo = std::uint32_t(dados.readI32());
            o.Forma = std::int16_t(simbolo & 0xFFFF);
            o.Tamanho = int(simbolo >> 16);
        } else if (info.ObjectType == carto::otPolyLineSet) {
            // The parts are joined into one run of vertices, so where one part ends and the next
            // begins is not kept.
            for (const auto& parte : carto::readCountedParts(dados))
                o.Vertices.insert(o.Vertices.end(), parte.begin(), parte.end());
        }
        lista.push_back(o);
    }
    return lista;
}

inline std::vector<Objeto> doTipo(TCGFTable& t, int tipo) {
    std::vector<Objeto> r;
    for (const Objeto& o : objetosDe(t))
        if (o.Tipo == tipo)
            r.push_back(o);
    return r;
}

// When an owner is given, the caller should release the pointer, as JanelaMapa does; otherwise
// both the owner and the unique_ptr could delete the table.
inline std::unique_ptr<TCGFTable> tabelaMemoria(const QString& nome, QObject* dono = nullptr) {
    auto t = std::make_unique<TCGFTable>(dono);
    t->setObjectName(nome);
    t->setReadOnly(false);
    t->setRamFile(true);
    t->CreateTable();
    return t;
}

class JanelaMapa : public QWidget {
public:
    JanelaMapa() {
        resize(400, 300);
        gv = new carto::TGraphicViewport(this);
        gv->setObjectName(QStringLiteral("gv"));
        gv->resize(400, 300);
        cgfRodo = tabelaMemoria(QStringLiteral("cgfRodo"), this).release();
        cgfLabel = tabelaMemoria(QStringLiteral("cgfLabel"), this).release();
        gv->Layers().AddLayer(cgfLabel);
        gv->Layers().AddLayer(cgfRodo);
        // The work layer as the map windows hold it: visible, selectable, editable, queryable.
        gv->Layers().GetItem(1)->State().SetEditable(true);

        cmLabel = new TControlMapa(this);
        cmLabel->setObjectName(QStringLiteral("cmLabel"));
        cmLabel->LayerTrab().Layer = cgfLabel;
        cmLabel->ObjMapa = gv;
        cm = new TControlMapa(this);
        cm->setObjectName(QStringLiteral("cm"));
        cm->LayerTrab().Layer = cgfRodo;
        cm->ObjMapa = gv;
        cm->CmTemp = cmLabel;

        gv->OnPreCreatePoint = [this](carto::TGraphicViewport*, carto::TGraphicTable*&, double& x,
                                      double& y, std::int16_t&, carto::TColor&, std::int16_t&,
                                      bool& cancel) {
            // Cancels the viewport's own point, so that the click only hands its coordinates to
            // IniciaTrecho.
            cancel = true;
            cm->IniciaTrecho(x, y);
        };
        gv->OnInfoClick = [this](carto::TGraphicViewport*, carto::TGraphicTable*& table,
                                 int recordId) {
            QString nome;
            cm->MostraNomeVia(table, recordId, nome, ultimoClique);
            // Kept in a member so that a test can read the name after the click.
            ultimoNome = nome;
        };
        gv->OnMeasureDistance = [this](carto::TGraphicViewport*, TFloatPoint a, TFloatPoint b,
                                       double& d) { d = cm->Distancia(a, b); };
        show();
    }

    // Record fields in the order the list keeps them, for comparisons.
    static QString descreve(const TTipoID& p) {
        // With Tipo C, Risco set, X 10, Y 20, Codigo 5 and Marca T the text is "C* 10,20 c5 mT".
        return QStringLiteral("%1%2 %3,%4 c%5 m%6")
            .arg(QLatin1Char(p.Tipo))
            .arg(p.Risco ? QStringLiteral("*") : QString())
            .arg(p.X)
            .arg(p.Y)
            .arg(p.Codigo)
            .arg(QLatin1Char(p.Marca));
    }
    QStringList rota() const {
        QStringList r;
        for (const TTipoID& p : cm->Pontos())
            r << descreve(p);
        return r;
    }

    carto::TGraphicViewport* gv;
    TCGFTable* cgfRodo;
    TCGFTable* cgfLabel;
    TControlMapa* cm;
    TControlMapa* cmLabel;
    TFloatPoint ultimoClique;
    QString ultimoNome;
};

}  // namespace kdv::test
