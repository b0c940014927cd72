// TfrmMapaPonto: what the view does before and after each redraw (road names and styles by the
// zoom, the zoom label), the styles of the objects, and the window's controls.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <stdexcept>

#include "carto/core/CgfTable.h"
#include "carto/widgets/GraphicViewport.h"
#include "core/lib/NumberText.h"
#include "maps/vector/DbfTable.h"
#include "maps/vector/UControlMapa.h"
#include "maps/vector/UMapaPonto.h"
#include "maps/vector/USelCoord.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/forms/CursorEspera.h"
#include "platform/forms/Form.h"

namespace kdv::maps::vector {

using carto::TCGFTable;
using carto::TColor;

namespace {

constexpr TColor kCinza = carto::clGray;
// Paved roads when zoomed in.
const TColor kCorPavimentada = RGB(255, 187, 187);

void aviso(const QString& texto) {
    ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Aviso"), texto, ui::MsgButton::Ok);
}

}  // namespace

// ---- the view ---------------------------------------------------------------------------------

void TfrmMapaPonto::antesDoDesenho() {
    // Kept for the whole redraw, so that estiloObjeto judges every road by the same width.
    larguraDesenho_ = LarguraVista();
    carto::TLayerState& nomes = gv->Layers().GetItem(indiceCamada(cgflbRodovias))->State();
    bool ligados = false;
    // Up to the limit the names follow the check box. Beyond it they are hidden and emptied once,
    // on the first redraw that finds them visible; later wide redraws skip both steps.
    if (larguraDesenho_ <= kLarguraNomesRodovias) {
        ligados = cbRodovias->isChecked();
        nomes.SetVisible(ligados);
    } else if (nomes.Visible()) {
        // Hidden before it is emptied, so that emptying it asks for no redraw of its own.
        nomes.SetVisible(false);
        esvazia(cgflbRodovias);
    }
    // Forgetting the labelled view makes geraRotulos work again even if the user comes back to
    // exactly the same view, whose names may have been emptied in between.
    if (ligados != rotulosLigados_) {
        rotulosLigados_ = ligados;
        vistaRotulada_ = {};
    }
    for (TCGFTable* t : {cgfRodovias, cgfASRodovias})
        gv->Layers().GetItem(indiceCamada(t))->State().SetAutoLabel(ligados);
}

void TfrmMapaPonto::depoisDoDesenho() {
    lbZoom->setText(QStringLiteral("Percentual de Zoom : ") + kdv::numberText(LarguraVista()) +
                    QStringLiteral("%"));
}

// Asks for new road names after a change of view. However many changes arrive before the event
// loop runs, rotulosPendentes_ lets only one call to geraRotulos into the queue.
void TfrmMapaPonto::vistaMudou() {
    if (!gv->isVisible() || !rotulosLigados_ || rotulosPendentes_)
        return;
    // The redraw still holds the picture: the names are placed right after it.
    rotulosPendentes_ = true;
    QMetaObject::invokeMethod(
        this, [this] { geraRotulos(); }, Qt::QueuedConnection);
}

void TfrmMapaPonto::geraRotulos() {
    // Cleared before the early return below; left set, it would stop vistaMudou from ever queuing
    // another call.
    rotulosPendentes_ = false;
    // A redraw of the view already labelled changes no label.
    const carto::TFloatRect vista = gv->Display().Actual();
    // The names may have been switched off while the call waited in the queue, so the flag is
    // tested again here.
    if (!rotulosLigados_ || !gv->Display().HasSize() || vista == vistaRotulada_)
        return;
    // Stored before the labels are made, so a redraw they cause finds the view already labelled
    // and the chain of redraws and labelling ends.
    vistaRotulada_ = vista;
    // The labels are drawn once, together, when they are all in the table.
    gv->SetAutoRedraw(false);
    try {
        bool cancela = false;
        gv->Layers().GenerateAutoLabels(cancela);
    } catch (...) {
        // Automatic redraw comes back on the failure path too; otherwise the view would stop
        // refreshing by itself after one error.
        gv->SetAutoRedraw(true);
        throw;
    }
    gv->SetAutoRedraw(true);
}

// Restyles an object in place, by its kind and by the table it comes from. Kinds and tables not
// listed keep the style they came with.
void TfrmMapaPonto::estiloObjeto(TCGFTable* tabela, int id,
                                 std::unique_ptr<carto::TSpatialObjE2>& obj) {
    if (auto* regiao = dynamic_cast<carto::TSimplePolyRgnSetD2_CGF*>(obj.get())) {
        if (tabela == cgfAS) {
            // A country without an entry in corPais_ keeps its own fill and only gets the grey
            // outline.
            const auto cor = corPais_.constFind(id);
            if (cor != corPais_.constEnd())
                regiao->Brush.Color = *cor;
            regiao->Pen.Color = kCinza;
            regiao->Pen.Width = 1;
        } else if (tabela == cgfUFs) {
            regiao->Pen.Color = kCinza;
            regiao->Pen.Width = 1;
            regiao->Brush.Color = carto::clWhite;
        }
    } else if (auto* linha = dynamic_cast<carto::TPolyLineSetD2_CGF*>(obj.get())) {
        if (tabela == cgfASRodovias) {
            linha->Pen.Color = kCinza;
            linha->Pen.Width = 2;
        } else if (tabela == cgfRodovias) {
            linha->Pen.Color = carto::clBlack;
            linha->Pen.Width = 1;
            // Close up, the attribute bits refine the thin black line: a road with both bits is
            // drawn 3 wide in kCorPavimentada, one with only kPistaDupla 3 wide in black. An id
            // without an entry yields 0 and stays plain.
            if (larguraDesenho_ <= kLarguraNomesRodovias) {
                const std::uint8_t estilo = estiloRodovia_.value(id);
                if (estilo & kPistaDupla)
                    linha->Pen.Width = 3;
                if (estilo & kPavimentada)
                    linha->Pen.Color = kCorPavimentada;
            }
        } else if (tabela == cgfRodo) {
            // Only the width is set; the line keeps the colour stored with it.
            linha->Pen.Width = 2;
        }
    }
}

// ---- controls ---------------------------------------------------------------------------------

void TfrmMapaPonto::configuraControles() {
    connect(btGeral, &QToolButton::clicked, this, [this] { geralDoMapa(); });
    connect(btZoomMais, &QToolButton::clicked, this, [this] { cm->ModoZoomMais(); });
    connect(btZoomMenos, &QToolButton::clicked, this, [this] { cm->ModoZoomMenos(); });
    connect(btMover, &QToolButton::clicked, this, [this] { cm->ModoMover(); });
    connect(btInfo, &QToolButton::clicked, this, [this] { cm->ModoInfo('R'); });
    connect(btRegua, &QToolButton::clicked, this, [this] { cm->ModoRegua(); });
    connect(btLimpaLabels, &QToolButton::clicked, this, [this] { limpaLabelsInformacao(); });
    connect(btLocalizaCoordenada, &QToolButton::clicked, this, [this] { localizaCoordenada(); });
    connect(btFechar, &QPushButton::clicked, this, [this] { fechar(); });
    // The check boxes use toggled, not clicked, so a setChecked call elsewhere in this class also
    // runs the handler whenever it changes the state.
    connect(cbRodovias, &QCheckBox::toggled, this, [this] { rodoviasClick(); });
    connect(cbCidades, &QCheckBox::toggled, this, [this] { cidadesClick(); });
    connect(cbNomeCidades, &QCheckBox::toggled, this, [this] { nomeCidadesClick(); });
    connect(btPesqCidade, &QPushButton::clicked, this, [this] { pesquisaCidade(); });
    connect(btMapaCidade, &QPushButton::clicked, this, [this] { mapaCidadeClick(); });
    // The city search stays off until the cities layer is switched on, as it looks in the query
    // that carregaCidades opens.
    cbPesqCidade->setEnabled(false);
    btPesqCidade->setEnabled(false);

    auto seleciona = [this] { cm->ModoSeleciona(); };
    pmMapa->addAction(QStringLiteral("Seleciona Ponto"), this, seleciona);
    pmMapa->addAction(QStringLiteral("Ajusta Ponto"), this, seleciona);
    QMenu* adiciona = pmMapa->addMenu(QStringLiteral("Adcionar "));
    for (const char* item : {"Ponto", "Trecho", "Inverte Sentido"})
        adiciona->addAction(QString::fromUtf8(item));
    pmMapa->addAction(QStringLiteral("Deleta Pontos"));
    pmMapa->addAction(QStringLiteral("Area de Risco"));
}

// Returns to the bare map. Unticking a box runs its handler, but a box that is already off emits
// nothing, so the loop hides the layers in either case.
void TfrmMapaPonto::geralDoMapa() {
    cbRodovias->setChecked(false);
    cbCidades->setChecked(false);
    cbNomeCidades->setChecked(false);
    for (TCGFTable* t : {cgfRodovias, cgfASRodovias, cgfCid, cgfLbCid})
        gv->Layers().GetItem(indiceCamada(t))->State().SetVisible(false);
    esvazia(cgflbTmp);
    gv->ZoomToExtents();
}

// Ends the work on the current map but only hides the window: the check boxes and the layers not
// listed here are left as they are.
void TfrmMapaPonto::fechar() {
    for (TCGFTable* t : {cgfRodo, cgfLabel, cgflbTmp, cgfMapaCidade})
        t->Deactivate();
    cm->LimpaPontos();
    hide();
}

void TfrmMapaPonto::rodoviasClick() {
    const bool on = cbRodovias->isChecked();
    for (TCGFTable* t : {cgfRodovias, cgfASRodovias})
        poeCamada(t, on, on, false, on);
    // Shows the names layer at any zoom, but antesDoDesenho has the last word: beyond the width
    // limit it hides the layer again during the redraw.
    gv->Layers().GetItem(indiceCamada(cgflbRodovias))->State().SetVisible(on);
    gv->Redraw();
}

void TfrmMapaPonto::cidadesClick() {
    const bool on = cbCidades->isChecked();
    // The cities are read on first use; later ticks only show the layer, as long as ContaPontos no
    // longer returns -1.
    if (on && cmCid->ContaPontos() == -1)
        carregaCidades();
    poeCamada(cgfCid, on, false, false, on);
    // Names cannot stay on without their cities. Unticking the box runs nomeCidadesClick, which
    // hides the names layer.
    if (!on)
        cbNomeCidades->setChecked(false);
    gv->Redraw();
    cbPesqCidade->setEnabled(on);
    btPesqCidade->setEnabled(on);
}

void TfrmMapaPonto::carregaCidades() {
    ui::CursorEspera espera;
    // Closing first makes open run the query again instead of keeping earlier rows.
    qryCidades->close();
    qryCidades->open();
    for (qryCidades->first(); !qryCidades->eof(); qryCidades->next()) {
        const int cdCid = int(qryCidades->fieldByName(QStringLiteral("CDCID")).asInteger());
        // A city for which ExisteVinculo answers true gets neither a name nor a mark here.
        if (cm->ExisteVinculo(cdCid))
            continue;
        // A city without a position has no place on the map.
        const data::Field& lat = qryCidades->fieldByName(QStringLiteral("VLLAT"));
        const data::Field& lon = qryCidades->fieldByName(QStringLiteral("VLLONG"));
        if (lat.isNull() || lon.isNull())
            continue;
        const QString nome = qryCidades->fieldByName(QStringLiteral("DSNOMECID")).asString();
        // Name and mark are added together at one position, longitude before latitude.
        cmlbCid->InsereTexto(nome, lon.asFloat(), lat.asFloat());
        cmCid->InserePonto(false, 'N', lon.asFloat(), lat.asFloat(), cdCid, 1, false, true, nome,
                           -1, cdCid, 'M', false);
    }
    cbPesqCidade->setEnabled(true);
    btPesqCidade->setEnabled(true);
}

void TfrmMapaPonto::nomeCidadesClick() {
    const bool on = cbNomeCidades->isChecked();
    if (on && !cbCidades->isChecked()) {
        aviso(QStringLiteral("Cidades não está ativo, Verifique!!!!"));
        // Without the blocker, unticking the box would emit toggled and run this method a second
        // time from within itself, with a needless redraw.
        const QSignalBlocker semClique(cbNomeCidades);
        cbNomeCidades->setChecked(false);
        return;
    }
    gv->Layers().GetItem(indiceCamada(cgfLbCid))->State().SetVisible(on);
    gv->Redraw();
}

void TfrmMapaPonto::pesquisaCidade() {
    const QVariant cdCid = cbPesqCidade->keyValue();
    // The test order matters: locate runs only on an open query, and on success it moves to the
    // city's row, from which the coordinates below are read. A city that is not found leaves the
    // view where it is.
    if (cdCid.isNull() || !qryCidades->isActive() ||
        !qryCidades->locate({QStringLiteral("CDCID")}, {cdCid}))
        return;
    CenterOn(qryCidades->fieldByName(QStringLiteral("VLLONG")).asFloat(),
             qryCidades->fieldByName(QStringLiteral("VLLAT")).asFloat());
}

void TfrmMapaPonto::mapaCidadeClick() {
    carto::TLayerState& camada = gv->Layers().GetItem(indiceCamada(cgfMapaCidade))->State();
    const QVariant cdCid = cbMapaCidade->keyValue();
    // With no city chosen, or one the query lacks, the street map is put away instead of leaving
    // the previous city on screen.
    if (cdCid.isNull() || !qryMapaCidade->locate({QStringLiteral("CDCID")}, {cdCid})) {
        cgfMapaCidade->Deactivate();
        camada.SetVisible(false);
        gv->Redraw();
        return;
    }
    const QString mapa = qryMapaCidade->fieldByName(QStringLiteral("MAPA")).asString().trimmed();
    const double lon = qryMapaCidade->fieldByName(QStringLiteral("VLLONG")).asFloat();
    const double lat = qryMapaCidade->fieldByName(QStringLiteral("VLLAT")).asFloat();
    // The name is tested before anything is closed, so a rejected one leaves the previous city's
    // map open. The exception text is not shown: each failure in this block ends in the same
    // warning.
    try {
        // The name comes from the database: a plain file name of the map folder, nothing that
        // leads out of it.
        if (mapa.isEmpty() || mapa.contains(u'/') || mapa.contains(u'\\') || mapa.contains(u':') ||
            mapa.startsWith(u'.'))
            throw std::runtime_error("MAPA");
        cgfMapaCidade->Deactivate();
        cgfMapaCidade->setDiskLocation(arquivoMapa(mapa + QStringLiteral(".CGF")));
        tbRuas->Close();
        tbRuas->setTableName(arquivoMapa(mapa + QStringLiteral(".DBF")));
        // The street table opens before the map is activated, so a missing DBF throws first and
        // the streets do not appear without their names.
        tbRuas->Open();
        cgfMapaCidade->Activate();
    } catch (const std::exception&) {
        aviso(QStringLiteral("Não foi possível acessar a pasta de Mapas de Cidades, Verifique!!!"));
        return;
    }
    poeCamada(cgfMapaCidade, true, true, false, true);
    // Both limits are in place before SetZoomLimited switches them on, so no old range applies in
    // between.
    camada.MinViewWidth = kLarguraRuasMin;
    camada.MaxViewWidth = kLarguraRuasMax;
    camada.SetZoomLimited(true);
    // The default view's size, centred on the city.
    const double w = kVistaPadraoLargura / 2, h = kVistaPadraoAltura / 2;
    gv->Display().SetRequested({lon - w, lat + h, lon + w, lat - h});
    gv->Redraw();
}

void TfrmMapaPonto::localizaCoordenada() {
    double latitude = 0, longitude = 0;
    // The dialog gives latitude first while CenterOn takes longitude first. If Execute returns
    // false the view does not move.
    if (TfrmSelCoord::Execute(latitude, longitude))
        CenterOn(longitude, latitude);
}

void TfrmMapaPonto::limpaLabelsInformacao() {
    esvazia(cgflbTmp);
    gv->Redraw();
}

}  // namespace kdv::maps::vector
