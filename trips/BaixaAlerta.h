#pragma once
// The close of alerts ("Baixar alerta"): the checks of the alert's type, the operator's group
// and the customer's rule (a non-conformity raised for the alert, or a justification for raising
// none), then one batch that closes the current or the selected alerts. No widgets: the window
// answers the port's dialogs and keeps the list.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace kdv::trips {

// An alert of the list as the close reads it.
struct AlertaLista {
    int cdNConf = 0;
    int tipo = 0;
    int situacao = 0;  // NULL is new (0)
    int cdOpIncl = 0;
    int cdViag = 0;
    bool exigeNConf = false;  // the customer's rule asks a non-conformity for its type
    QVariant flSitViag;       // the trip's situation; NULL without a trip
    int cmdNBaixa = -1;       // 1: a type the system closes
    QDateTime dtNConf;
    QString listaTipo2;  // of a pending type-2 alert: the codes of all pending type-2 alerts
};

// What the close and the "&N.Confs." flow of one alert window share.
struct EstadoBaixa {
    enum Origem { Nenhuma = 0, Baixa = 1, BotaoNConf = 2 };
    QVariant link;           // the non-conformity that clears the current alert; null: none
    QVariant justificativa;  // the justification for raising none; null: none
    bool obtido = false;     // a non-conformity or a justification was obtained for this close
    bool pulaConfirmacao = false;
    int origem = Nenhuma;
    bool baixaPermitida = true;

    // After a flow ends, however it ends.
    void reinicia() {
        baixaPermitida = true;
        pulaConfirmacao = false;
        origem = Nenhuma;
    }
};

// The window side of the close.
class PortaBaixa {
public:
    virtual ~PortaBaixa() = default;
    // The "&N.Confs." flow for the current alert, asked by the close; it leaves link and obtido.
    virtual void incluiNConf() = 0;
    // The justification dialog for the customer and type; null when not confirmed.
    virtual QVariant justifica(int cdCli, int tipo) = 0;
    // The grid's selection.
    virtual void selecionaAlerta(int cdNConf, bool selecionado) = 0;
    virtual void limpaSelecao() = 0;
    // The trip selector back on its first (blank) entry, with its change.
    virtual void primeiraViagem() = 0;
    // The list read again; marca: the window's changed flag.
    virtual void atualizaLista() = 0;
    virtual void marcaAlterou() = 0;
};

class BaixaAlerta {
public:
    BaixaAlerta(PortaBaixa& porta, EstadoBaixa& estado) : porta_(porta), estado_(estado) {}

    enum class Resultado {
        Parou,        // a check or the operator stopped it: nothing written
        NadaABaixar,  // nothing listed, or closing not permitted: nothing written
        Concorrente,  // another workstation closed one meanwhile: nothing written
        Baixou,
    };

    // atual: the current alert (null cdNConf 0 for an empty list); selecionados: the grid's
    // selection. cdCli: the window's customer.
    Resultado executa(const AlertaLista* atual, QList<AlertaLista> selecionados, int cdCli,
                      int cdMonit);

    // The close batch: the listed alerts still not closed, with the link and the justification;
    // for a current alert of type 2 also the type-2 codes (or the listed ones). False, with
    // nothing written, when one listed alert was closed meanwhile or the batch failed.
    static bool gravaBaixa(const QList<int>& codigos, const QList<int>& codigosTipo2,
                           const QVariant& link, const QVariant& justificativa, bool* concorrente);

    // The operator's user group (op.cdgrupo); 0 when unknown.
    static int grupoUsuario();
    // Codes of a comma list, numbers only.
    static QList<int> codigos(const QString& lista);

private:
    Resultado para();
    bool regraSemTipos(int cdCli, int tipo, bool& temTipos);
    QVariant nconfQueAnula(int cdCli, const AlertaLista& alerta, int cdMonit);

    PortaBaixa& porta_;
    EstadoBaixa& estado_;
    bool iniciou_ = false;
};

}  // namespace kdv::trips
