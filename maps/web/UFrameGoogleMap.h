#pragma once
// The map frame: the web map under a strip of parameters (typed coordinates, the shape of a
// place, the last click's coordinates in two notations, an address search and the map's
// settings). The registers of places embed it, set its radius and centre and call its handlers.

#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "maps/web/UGoogleMap.h"

class QButtonGroup;
class QCheckBox;
class QDrag;
class QFrame;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace kdv::maps {

// The drag of a coordinate text carries this type, whose data is the text's own name
// ("lbLat", "lbLong", "lbLatFloat" or "lbLongFloat"); the text itself travels as plain text.
inline const QString kMimeCoordenadaMapa = QStringLiteral("application/x-kdv-coordenada-mapa");
// The name of the frame's coordinate text a drop comes from; empty for any other source.
QString OrigemCoordenada(const QMimeData* dados);

// A coordinate text of the frame: a click copies it; a left press with Ctrl held drags it.
class TextoCoordenada : public QLabel {
    Q_OBJECT
public:
    explicit TextoCoordenada(const QString& nome, QWidget* parent = nullptr);
    // The drag a Ctrl-press starts (the text and its source's name).
    QMimeData* DadosArraste() const;
    // Runs the drag; the window system's own by default.
    std::function<void(QDrag*)> ExecutaArraste;

signals:
    void clicado();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressionado_ = false;
};

// A radio group of items; a click on an item announces its index.
class GrupoOpcoes : public QGroupBox {
    Q_OBJECT
public:
    GrupoOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int indice);
    QRadioButton* Item(int indice) const;

signals:
    void clicado(int indice);

private:
    QButtonGroup* grupo_;
};

}  // namespace kdv::maps

class TframeGoogleMap : public QWidget {
    Q_OBJECT
public:
    // Without a channel the map shows its page in the embedded browser.
    explicit TframeGoogleMap(QWidget* owner = nullptr,
                             std::unique_ptr<kdv::maps::PageChannel> canal = nullptr);
    ~TframeGoogleMap() override;

    // --- components
    TGoogleMap* GoogleMap1;
    QStatusBar* sbMapa;
    QSplitter* splitter;
    QTabWidget* pgMapa;
    QWidget* tsLocalizar;
    QFrame* pnlParametros;
    QGroupBox* gbTipoSelecao;
    QRadioButton* rbPonto;
    QRadioButton* rbPoligono;
    QToolButton* btnHabilitarPoligono;
    QToolButton* btnRemoverPoligono;
    QLineEdit* edLat;
    QLineEdit* edLong;
    kdv::maps::TextoCoordenada* lbLat;
    kdv::maps::TextoCoordenada* lbLong;
    kdv::maps::TextoCoordenada* lbLatFloat;
    kdv::maps::TextoCoordenada* lbLongFloat;
    QCheckBox* cbExibirInfo;
    QCheckBox* cbNavegarMapa;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QGroupBox* gpPesquisa;
    QLineEdit* edcidade;
    QLineEdit* edRua;
    QLineEdit* edNr;
    QToolButton* btnLimparLocalizar;
    QToolButton* btnBuscaLocal;
    QWidget* tsConfig;
    kdv::maps::GrupoOpcoes* rbTipoMapa;
    kdv::maps::GrupoOpcoes* rbControleZoom;

    // --- state read and written by the registers
    QString LatitudeDecimal;  // the point to centre on, decimal degrees written with "."
    QString LongitudeDecimal;
    int PontoMarcado = 0;                // 1 once a click placed the point
    int RaioCirculo = 0;                 // metres of the circle a click draws; 0 counts as 400
    bool CoordenadasInformadas = false;  // the search centres on the decimal pair directly
    bool MapaCarregado = false;

    // --- handlers and operations
    void GoogleMap1CarregaMapa(TGoogleMap* Sender);
    void GoogleMap1MapaClick(TGoogleMap* Sender, double Latitude, double Longitude,
                             const QString& toUrlValue6);
    void GoogleMap1FimPoligono(TGoogleMap* Sender, bool FinalizouPoligono, short StatusFimPoligono,
                               double LatCentro, double LongCentro, int Raio);
    void GoogleMap1AlteraPoligono(TGoogleMap* Sender, bool AlterouPoligono,
                                  short StatusAlterouPoligono, double LatCentro, double LongCentro,
                                  int Raio);
    // Centres on typed coordinates, on the decimal pair a register set, or on the address
    // found for the street, number and city. A database error of the search reaches the caller.
    void btnBuscaLocalClick();
    void BitBtn1Click();
    void ExecutaRetorno(const QString& Script, QString& Resposta);
    void rbPontoClick();
    void rbPoligonoClick();
    void btnHabilitarPoligonoClick();
    void btnRemoverPoligonoClick();
    void SetStatusBotoes();
    void SetStatusRbPonto();
    void SelecionaPoligono();
    void SelecionaPonto();
    void rbTipoMapaClick();
    void rbControleZoomClick();
    void btnLimparLocalizarClick();
    void edLatChange();
    void edLongChange();
    void CopiarCoordenada(QLabel* Texto);

private:
    void montaLocalizar();
    void montaConfiguracoes();
    void centraliza();
};
