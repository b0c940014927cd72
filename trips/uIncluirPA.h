#pragma once
// Picks support points of a customer's route for a trip: a check list of the route's stopping
// points; on OK works out, in route order, the sequence of every picked point and of every point
// the trip already has. The caller writes the result.

#include <QList>
#include <QVariant>

#include "core/forms/UFrmBase.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

class TfrmIncluirPA : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdViag MEMBER CdViag)
    Q_PROPERTY(int CdCli MEMBER CdCli)
    Q_PROPERTY(int CdRota MEMBER CdRota)
public:
    explicit TfrmIncluirPA(QWidget* owner = nullptr);

    // A point to add to the trip.
    struct Ponto {
        QVariant cdPonto;
        int cdApoio = 0;
        QVariant vlDist;
        QVariant cdTrecho;
        int vlSeq = 0;
    };
    // A point already on the trip and its new sequence.
    struct Renumeracao {
        int cdApoio = 0;
        int vlSeq = 0;
    };

    int CdViag = 0;
    int CdCli = 0;  // the trip's customer and route, for Inicializa
    int CdRota = 0;
    int QtdeMarcados = 0;
    QList<Ponto> cdsPontos;           // filled on OK
    QList<Renumeracao> renumeracoes;  // filled on OK

    // Lists the route's stopping points that have a name; empties the result.
    Q_INVOKABLE void CarregaPontos(int cdCli, int cdRota);
    // CarregaPontos of CdCli and CdRota.
    Q_INVOKABLE void Inicializa() { CarregaPontos(CdCli, CdRota); }

    QLabel* lbSelecione;
    QListWidget* clbPapoio;
    QMenu* pmPapoio;
    QPushButton* btnOK;
    QPushButton* btnCancela;

    void btnOKClick();
    void clbPapoioClickCheck();
    // The pop-up's three actions: every item, none, each flipped.
    void marcaTodos(int modo);

private:
    struct Parada {
        QVariant cdPonto;
        QVariant cdApoio;
        QVariant vlDist;
        QVariant cdTrecho;
        QString nome;
    };
    QList<Parada> paradas_;  // the route's stopping points in route order, blank names too
};
