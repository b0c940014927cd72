#pragma once
// What tells the service item editor of a contract from the editor of a service inside a package
// item: one descriptor per flavour, every difference stated here and nowhere else.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>

#include "platform/base/Decimal.h"

namespace kdv::contracts {

// The record under the save's checks, as the checks read it.
class RegistroServico {
public:
    virtual ~RegistroServico() = default;
    virtual qint64 inteiro(const char* coluna) const = 0;       // null as 0
    virtual base::Decimal valor(const char* coluna) const = 0;  // null as 0
    virtual QString texto(const char* coluna) const = 0;        // trimmed
    virtual QDate data(const char* coluna) const = 0;           // null as an invalid date
    // A flag (1) of the chosen service, or of the chosen unit.
    virtual bool servico(const char* flag) const = 0;
    virtual bool unidade(const char* flag) const = 0;
    virtual bool itemDesconto() const = 0;
    virtual QString motivoReduzido() const = 0;  // the reason's text as shown
    // The period the dates must stay in (the contract's).
    virtual QDate inicioPermitido() const = 0;
    virtual QDate fimPermitido() const = 0;

    // An amount rounded to a whole number, half away from zero.
    base::Decimal inteiroDe(const char* coluna) const { return valor(coluna).rounded(0); }
};

// One line of the save's checks: when falha holds, the message line (%1 and %2: the allowed
// period, "dd/mm/yyyy") is added and the controls (object names) painted.
struct LinhaVerificacao {
    std::function<bool(const RegistroServico&)> falha;
    QString mensagem;
    QStringList controles;
};

struct SaborEditorServico {
    QString titulo;
    QString nomeJanela;
    QString tabela;    // the row's table
    QString chave;     // its key column
    QString chavePai;  // the column of the contract or of the package item
    // Controls present.
    bool temTransbordo = false;
    bool temDesconto = false;
    bool temObservacao = false;
    bool temFluxo = false;
    bool temGrade = false;
    bool temItemAdicional = false;
    // The units of a service (:CDPRODUTOFATURAMENTO) and the non-conformity classes.
    QString sqlUnidades;
    QString sqlClassesNConf;
    // The ERP customer table of a billing company; empty keeps the list on show.
    std::function<QString(int empresa)> tabelaERP;
    QString rotuloSeguradoraERP;
    // The rules that differ.
    bool regrasPrazosItem = false;    // FLCONSULTAVEIC branch and the terms services
    bool regraInstrucao = false;      // excess or quantity by the service's INSTRUCAO
    bool regraValorPacote = false;    // a new service against the package item's value
    bool regrasUnidadeItem = false;   // quantity and bands by the unit's flags
    QString tituloPrazos;             // the terms group's title on show
    QString tituloPagador;            // the payer group's title (empty: no frame)
    bool servicoNaCorDaDica = false;  // the service look-ups pass a check in the info-tip colour
    // Columns a new record starts with, beyond those both flavours set.
    QList<std::pair<QString, QVariant>> valoresNovos;
    // Locks by object name: an invoiced row, a read-only one.
    QStringList travadosFaturado;
    bool observacaoTravadaPrazos = false;  // an invoiced row of a terms service locks the notes
    QStringList travadosSomenteLeitura;
    // The save's checks, in order.
    QList<LinhaVerificacao> verificacoes;
    // The same service already there: on :PAI, :SERVICO, :INICIO, :FIM; the question; whether
    // "Item adicional" skips it.
    QString sqlDuplicado;
    QString perguntaDuplicado;
    bool adicionalDispensaPergunta = false;
    // The procedures, with their arguments (column names; the insert's first is the new key,
    // passed null; the update's first is the row's key).
    QString procIncluir;
    QStringList argsIncluir;
    QString procAlterar;
    QStringList argsAlterar;
    QString direitoSalvar;
    QString perguntaFechamento;
    bool editaAoAbrir = false;  // an existing row is put in edit when shown
};

const SaborEditorServico& saborItem();
const SaborEditorServico& saborPacote();

// The services whose researches or consultations carry expiry terms.
bool ehServicoPrazos(qint64 servico);

}  // namespace kdv::contracts
