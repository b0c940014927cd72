/*
 * Lets the user search the customers and pick one from a grid. Pesquisa builds the SELECT from the
 * filter text and the checked radio button, runs it in qryClientes, and grdClientes shows the
 * rows. The button, Enter in the text box, the incremental option and the opening of the window
 * all lead to that same method. A double-click on a row stores its code in CdClienteSelecionado
 * and closes the window, so the opener reads that field afterwards; showing the window again
 * resets it to -1.
 */
#include "contracts/dialogs/uFatPesquisaCliente.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

namespace {

// The text as a LIKE pattern that finds it anywhere: its own wildcards match only themselves.
QString padraoContem(const QString& texto) {
    // The typed text is escaped before the outer wildcards go on: "10%" becomes "%10\%%", which
    // finds the characters 1, 0 and % together. Escaping the finished pattern would turn the outer
    // wildcards into plain characters too.
    return QLatin1Char('%') + kdv::EscapaLike(texto) + QLatin1Char('%');
}

// The hourglass while a search runs.
struct CursorEspera {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to an object's lifetime brings the cursor back even when the query throws.
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfrmFATPesquisaCliente::TfrmFATPesquisaCliente(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmFATPesquisaCliente"));
    setWindowTitle(QStringLiteral("Pesquisa cliente"));
    setPosition(Position::OwnerFormCenter);

    QWidget* c = client();
    auto* gbOpcao = new QGroupBox(QStringLiteral("Pesquisar o cliente por:"), c);
    gbOpcao->setObjectName(QStringLiteral("rgOpcao"));
    rbNome = new QRadioButton(QStringLiteral("Nome"), gbOpcao);
    rbNome->setObjectName(QStringLiteral("rbNome"));
    rbCodigo = new QRadioButton(QStringLiteral("Código"), gbOpcao);
    rbCodigo->setObjectName(QStringLiteral("rbCodigo"));
    rbCNPJ = new QRadioButton(QStringLiteral("CNPJ"), gbOpcao);
    rbCNPJ->setObjectName(QStringLiteral("rbCNPJ"));
    rbNome->setChecked(true);
    auto* opcoes = new QHBoxLayout(gbOpcao);
    opcoes->addWidget(rbNome);
    opcoes->addWidget(rbCodigo);
    opcoes->addWidget(rbCNPJ);

    edtPesquisa = new QLineEdit(c);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    btnPesquisar =
        kdv::forms::newButton(c, "btnPesquisar", QString(), "Pesquisar|Pesquisa o cliente");
    btnPesquisar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ckIncremental = new QCheckBox(QStringLiteral("Pesquisa incremental"), c);
    ckIncremental->setObjectName(QStringLiteral("ckIncremental"));

    qryClientes = new kdv::data::DataSet(kdv::data::ConnectionFamily::Ado,
                                         QStringLiteral("AdoDbGeral"), this);
    qryClientes->setObjectName(QStringLiteral("qryClientes"));
    grdClientes = new kdv::controls::DBGrid(c);
    grdClientes->setObjectName(QStringLiteral("grdClientes"));
    grdClientes->setDataSet(qryClientes);
    grdClientes->dataModel()->setColumns({{QStringLiteral("CDPFJ"), QStringLiteral("Código")},
                                          {QStringLiteral("DSNOME"), QStringLiteral("Nome")},
                                          {QStringLiteral("NRCGCCPF"), QStringLiteral("CNPJ")}});

    auto* linha = new QHBoxLayout;
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(btnPesquisar);
    auto* vertical = new QVBoxLayout(c);
    vertical->addWidget(gbOpcao);
    vertical->addLayout(linha);
    vertical->addWidget(ckIncremental);
    vertical->addWidget(grdClientes, 1);
    resize(620, 460);

    kdv::forms::connectGuarded(btnPesquisar, this, [this] { Pesquisa(); });
    connect(edtPesquisa, &QLineEdit::returnPressed, this,
            [this] { kdv::forms::guarded([this] { Pesquisa(); }); });
    // Ticking the box runs no search by itself; the next change of the text does. The state is
    // read at each change, so the option can be switched while the window is open.
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] {
        if (ckIncremental->isChecked())
            kdv::forms::guarded([this] { Pesquisa(); });
    });
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{rbNome, rbCodigo, rbCNPJ, ckIncremental})
        connect(b, &QAbstractButton::clicked, edtPesquisa, [this] { edtPesquisa->setFocus(); });
    connect(grdClientes, &kdv::controls::DBGrid::recordDoubleClicked, this,
            [this] { kdv::forms::guarded([this] { grdClientesDblClick(); }); });
}

void TfrmFATPesquisaCliente::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Leaving here keeps the rows and the current position as they were.
    if (event->spontaneous())
        return;
    CdClienteSelecionado = -1;
    edtPesquisa->setFocus();
    // The text box is not cleared, so a window shown again repeats the search with the text it
    // still holds. With an empty box the first search lists every customer.
    Pesquisa();
}

void TfrmFATPesquisaCliente::Pesquisa() {
    CursorEspera espera;
    const QString texto = edtPesquisa->text().trimmed();
    QString sql = QStringLiteral(
        "SELECT P.CDPFJ, P.DSNOME, P.NRCGCCPF FROM CADASTROPFJ P (NOLOCK) "
        "INNER JOIN CLIENTE C (NOLOCK) ON C.CDCLI = P.CDPFJ ");
    kdv::db::Params params;
    if (!texto.isEmpty()) {
        // The column is one of three fixed strings, so it can be placed in the SQL text, while
        // what the user typed travels as the parameter TEXTO. The numeric code is cast because
        // LIKE compares text: "12" finds 12, 312 and 1205.
        const QString coluna = rbCodigo->isChecked()
                                   ? QStringLiteral("CAST(P.CDPFJ AS VARCHAR(20))")
                               : rbCNPJ->isChecked() ? QStringLiteral("P.NRCGCCPF")
                                                     : QStringLiteral("P.DSNOME");
        // The C++ literal yields a single backslash in the SQL. It has to stay the same character
        // that EscapaLike puts before a wildcard.
        sql += QStringLiteral("WHERE %1 LIKE :TEXTO ESCAPE '\\' ").arg(coluna);
        params.set(QStringLiteral("TEXTO"), padraoContem(texto));
    }
    sql += QStringLiteral("ORDER BY P.DSNOME");
    qryClientes->close();
    qryClientes->setSql(sql);
    qryClientes->params() = params;
    qryClientes->open();
}

void TfrmFATPesquisaCliente::grdClientesDblClick() {
    // Without rows there is no current record to read, so the window stays open and the result
    // stays -1.
    if (qryClientes->isEmpty())
        return;
    CdClienteSelecionado = qryClientes->fieldByName(QStringLiteral("CDPFJ")).asInteger();
    closeForm();
}
