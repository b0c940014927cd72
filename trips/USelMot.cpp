/*
 * Searches CADASTROPFJ for natural persons and hands one of them back to the opener. The
 * constructor ties one DataSet to the grid, so reopening that DataSet with a new statement refills
 * the list with no further code. The search handler picks a CPF or a name statement from what was
 * typed. Selecting copies the current row into the public result fields and accepts, while
 * returning clears them and rejects, so the opener reads the fields after the window has closed.
 */
#include "trips/USelMot.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "core/forms/RegisterCommon.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::ui::MsgIcon;

TfrmSelMot::TfrmSelMot(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmSelMot"));
    setWindowTitle(QStringLiteral("Selecionar Motorista"));
    setPosition(Position::ScreenCenter);
    resize(520, 380);

    auto* rotulo = new QLabel(QStringLiteral("Digite Nome ou CPF:"), this);
    edtDsNome = new QLineEdit(this);
    edtDsNome->setObjectName(QStringLiteral("edtDsNome"));
    rotulo->setBuddy(edtDsNome);
    btnPesquisa = kdv::forms::newButton(this, "btnPesquisa", QStringLiteral("&Pesquisar"),
                                        "Pesquisar|Inicia a pesquisa");
    btnSeleciona = kdv::forms::newButton(this, "btnSeleciona", QStringLiteral("&Selecionar"),
                                         "Selecionar|Seleciona o registro atual");
    btnRetorna = kdv::forms::newButton(this, "btnRetorna", QStringLiteral("&Retornar"),
                                       "Retornar|Retorna sem selecionar nenhum registro");
    // Enter starts the search and Esc returns without a choice; taking a row needs the Selecionar
    // button or a double click.
    setDefaultButton(btnPesquisa);
    setCancelButton(btnRetorna);

    qryMotorista = new DataSet(ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"), this);
    qryMotorista->setObjectName(QStringLiteral("qryMotorista"));
    grdMotorista = new kdv::controls::DBGrid(this);
    grdMotorista->setObjectName(QStringLiteral("grdMotorista"));
    grdMotorista->setDataSet(qryMotorista);
    // These names must match columns of both SELECT statements in btnPesquisaClick. CdPFJ is
    // fetched too, though not shown, because btnSelecionaClick reads it.
    grdMotorista->dataModel()->setColumns({{QStringLiteral("DsNome"), QStringLiteral("Nome")},
                                           {QStringLiteral("nrCGCCPF"), QStringLiteral("CPF")}});
    grdMotorista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMotorista->horizontalHeader()->setStretchLastSection(true);

    auto* busca = new QHBoxLayout;
    busca->addWidget(rotulo);
    busca->addWidget(edtDsNome, 1);
    busca->addWidget(btnPesquisa);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSeleciona);
    botoes->addWidget(btnRetorna);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(busca);
    layout->addWidget(grdMotorista, 1);
    layout->addLayout(botoes);

    kdv::forms::connectGuarded(btnPesquisa, this, [this] { btnPesquisaClick(); });
    kdv::forms::connectGuarded(btnSeleciona, this, [this] { btnSelecionaClick(); });
    kdv::forms::connectGuarded(btnRetorna, this, [this] { btnRetornaClick(); });
    // A plain connect brings no guard of its own, so the handler is wrapped here to get the
    // treatment the buttons get from connectGuarded.
    connect(grdMotorista, &kdv::controls::DBGrid::recordDoubleClicked, this,
            [this] { kdv::forms::guarded([this] { btnSelecionaClick(); }); });
}

TfrmSelMot::~TfrmSelMot() = default;

void TfrmSelMot::btnPesquisaClick() {
    // Trimmed before the empty test, so a text of blanks is refused like an empty one and no
    // statement runs.
    const QString texto = edtDsNome->text().trimmed();
    if (texto.isEmpty()) {
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Uma pesquisa sem nenhum parâmetro poderá causar o "
                                            "travamento do sistema. Por gentileza, informe um "
                                            "nome ou CPF para pesquisar."));
        return;
    }
    // The conversion only decides which column is searched; its result is dropped and the typed
    // text is bound. "012" therefore keeps its leading zero and is compared with the first 3
    // characters of nrCGCCPF.
    bool numero = false;
    texto.toLongLong(&numero);
    // the beginning compared as a plain text: "%" and "_" are no wildcards here
    const QString sql = numero
                            ? QStringLiteral(
                                  "SELECT CdPFJ, DsNome, nrCGCCPF FROM CADASTROPFJ WHERE "
                                  "flTipoPessoa = 'F' AND LEFT(nrCGCCPF, :TAMANHO) = :TEXTO ORDER "
                                  "BY nrCGCCPF")
                            : QStringLiteral(
                                  "SELECT CdPFJ, DsNome, nrCGCCPF FROM CADASTROPFJ WHERE "
                                  "flTipoPessoa = 'F' AND UPPER(LEFT(DsNome, :TAMANHO)) = :TEXTO "
                                  "ORDER BY DsNome");
    try {
        qryMotorista->close();
        qryMotorista->setSql(sql);
        // TAMANHO must be the length of TEXTO, as LEFT cuts the column to that size before
        // comparing. Typing "Mari" binds 4 and "MARI", which finds a name beginning with "Maria";
        // the upper case matches the UPPER in the name statement.
        qryMotorista->setParams({{QStringLiteral("TAMANHO"), int(texto.size())},
                                 {QStringLiteral("TEXTO"), numero ? texto : texto.toUpper()}});
        qryMotorista->open();
    } catch (const std::exception&) {
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Erro"),
                             QStringLiteral("Seleção não encontrada!!!"));
    }
}

void TfrmSelMot::btnSelecionaClick() {
    // Without an open, filled list the results become 0 and empty strings, yet the window still
    // closes with OK. An opener therefore has to test CdPFJ for 0 as well as the answer.
    const bool linha = qryMotorista->isActive() && !qryMotorista->isEmpty();
    CdPFJ = linha ? int(qryMotorista->fieldByName(QStringLiteral("CdPFJ")).asInteger()) : 0;
    NrCGCCPF = linha ? qryMotorista->fieldByName(QStringLiteral("nrCGCCPF")).asString() : QString();
    DsNome = linha ? qryMotorista->fieldByName(QStringLiteral("DsNome")).asString() : QString();
    accept();
}

void TfrmSelMot::btnRetornaClick() {
    CdPFJ = 0;
    NrCGCCPF.clear();
    DsNome.clear();
    reject();
}
