/*
 * Asks for the reason of a change to a customer's URA settings, next to the settings concerned,
 * the time, the operator and the customer. The constructor builds the controls, FormCreate puts in
 * the first time and an empty reason, and CarregaOperador and CarregaCliente turn codes into
 * names. Timer1 refreshes the time shown until the user saves. Saving is refused while the reason
 * is blank. The form stores nothing in the database itself: it ends with Accepted or Rejected, and
 * the reason stays in edMotivo.
 */
#include "customers/UMotivoAlteracaoUra.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/lib/USQL.h"
#include "customers/ItensUra.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

namespace {

// The object name has a use beyond identification: the constructor matches it against the item
// table to find the label of a field.
QLineEdit* leitura(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

// A name read on the general connection (empty when there is none).
QString nomeLido(const QString& sql, int codigo) {
    // The query must name its parameter :CD and return the name as its first column. A failed
    // query and one without rows both give an empty text, so the caller cannot tell them apart.
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
    if (!kdv::AdoSelectSQL(q, sql, kdv::db::Params{{QStringLiteral("CD"), codigo}}) || q.isEmpty())
        return {};
    return q.field(0)->asString().trimmed();
}

}  // namespace

TfrmMotivoAlteracaoUra::TfrmMotivoAlteracaoUra(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmMotivoAlteracaoUra"));
    setWindowTitle(QStringLiteral("Motivo da alteração (Dados da URA)"));
    setPosition(Position::OwnerFormCenter);
    auto* l = new QVBoxLayout(this);

    auto* alterados = new QGroupBox(QStringLiteral("Foram alterados dados da URA:"), this);
    auto* ga = new QGridLayout(alterados);
    edtGrupoDacPabx = leitura(alterados, "edtGrupoDacPabx");
    edtGrupoTelefoniaUra = leitura(alterados, "edtGrupoTelefoniaUra");
    edtUraNovaCentral = leitura(alterados, "edtUraNovaCentral");
    int coluna = 0;
    // Each field gets the label of the item whose controle equals its object name. The column
    // number grows only after the field is placed, so label and field share a column: 0, 1 and 2
    // for the three fields. A name absent from the table leaves its field without a label.
    for (QLineEdit* e : {edtGrupoDacPabx, edtGrupoTelefoniaUra, edtUraNovaCentral}) {
        for (const auto& item : kdv::customers::itensUra())
            if (e->objectName() == QLatin1String(item.controle))
                ga->addWidget(new QLabel(QString::fromUtf8(item.legenda), alterados), 0, coluna);
        ga->addWidget(e, 1, coluna++);
    }
    auto* automatizada = new QGroupBox(QStringLiteral("URA Automatizada"), alterados);
    auto* fa = new QFormLayout(automatizada);
    dbChkUtilizaURAAutomatizada =
        new QCheckBox(QStringLiteral("Motorista Utiliza URA Automatizada"), automatizada);
    dbChkUtilizaURAAutomatizada->setObjectName(QStringLiteral("dbChkUtilizaURAAutomatizada"));
    dbChkUtilizaURAAutomatizadaCli =
        new QCheckBox(QStringLiteral("Cliente Utiliza URA Automatizada"), automatizada);
    dbChkUtilizaURAAutomatizadaCli->setObjectName(QStringLiteral("dbChkUtilizaURAAutomatizadaCli"));
    cmbSenhaPadraoUra = leitura(automatizada, "cmbSenhaPadraoUra");
    fa->addRow(dbChkUtilizaURAAutomatizada);
    fa->addRow(dbChkUtilizaURAAutomatizadaCli);
    fa->addRow(QStringLiteral("Senha Padrão URA:"), cmbSenhaPadraoUra);
    // Spans the three columns filled above, so it has to follow the number of fields in that loop.
    ga->addWidget(automatizada, 2, 0, 1, 3);
    l->addWidget(alterados);

    auto* motivo = new QGroupBox(QStringLiteral("Motivo da Alteração:"), this);
    auto* fm = new QFormLayout(motivo);
    edData = leitura(motivo, "edData");
    edOp = leitura(motivo, "edOp");
    edCli = leitura(motivo, "edCli");
    edMotivo = new QLineEdit(motivo);
    edMotivo->setObjectName(QStringLiteral("edMotivo"));
    // The log keeps 100 characters of the reason.
    edMotivo->setMaxLength(100);
    fm->addRow(QStringLiteral("Data/Hora alteração:"), edData);
    fm->addRow(QStringLiteral("Operador"), edOp);
    fm->addRow(QStringLiteral("Cliente"), edCli);
    fm->addRow(QStringLiteral("Motivo"), edMotivo);
    l->addWidget(motivo);

    auto* rodape = new QHBoxLayout;
    auto* nota = new QLabel(
        QStringLiteral("* Passe o mouse sobre o s campos em vermelho para conhecer o valor "
                       "anterior"),
        this);
    nota->setObjectName(QStringLiteral("lbNota"));
    btSalva = new QPushButton(QStringLiteral("Salvar e Sair"), this);
    btSalva->setObjectName(QStringLiteral("btSalva"));
    btCancela = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancela->setObjectName(QStringLiteral("btCancela"));
    rodape->addWidget(nota, 1);
    rodape->addWidget(btSalva);
    rodape->addWidget(btCancela);
    l->addLayout(rodape);
    setCancelButton(btCancela);

    Timer1 = new kdv::base::ClockTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One second, the smallest unit shown in edData.
    Timer1->setInterval(1000);
    connect(Timer1, &kdv::base::ClockTimer::timeout, this, [this] { Timer1Timer(); });
    connect(btSalva, &QPushButton::clicked, this, [this] { btSalvaClick(); });
    connect(btCancela, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // The boxes only show what changed: a click puts them back.
    for (QCheckBox* ck : {dbChkUtilizaURAAutomatizada, dbChkUtilizaURAAutomatizadaCli})
        kdv::customers::caixaSoMostra(ck);
}

// The timer handler is called once by hand so that the time is there from the start, not only
// after the first timeout.
void TfrmMotivoAlteracaoUra::FormCreate() {
    Form::FormCreate();
    Timer1Timer();
    edMotivo->clear();
}

// The focus is set at each showing, after the base class has done its part, so the user can type
// the reason straight away.
void TfrmMotivoAlteracaoUra::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    kdv::controls::FocaControle(edMotivo);
}

void TfrmMotivoAlteracaoUra::Timer1Timer() {
    // The case of the letters matters: MM is the month and mm the minutes, and HH without an AM/PM
    // mark gives the 24-hour clock.
    edData->setText(kdv::base::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

// An operator code not found in op leaves the field empty and does not stop the dialog.
void TfrmMotivoAlteracaoUra::CarregaOperador(int cdOp) {
    edOp->setText(
        nomeLido(QStringLiteral("SELECT dsNomeOp FROM op (NOLOCK) WHERE cdOp = :CD"), cdOp));
}

// The inner join wants the code in both cliente and CadastroPfj, so a person registered only in
// CadastroPfj gives an empty field.
void TfrmMotivoAlteracaoUra::CarregaCliente(int cdCli) {
    edCli->setText(nomeLido(QStringLiteral("SELECT pf.dsNome FROM cliente cl (NOLOCK) INNER JOIN "
                                           "CadastroPfj pf (NOLOCK) ON cl.cdCli = pf.cdPfj WHERE "
                                           "cl.cdcli = :CD"),
                            cdCli));
}

void TfrmMotivoAlteracaoUra::btSalvaClick() {
    // The text is trimmed only for this test, so a reason of three spaces is refused, while an
    // accepted one stays in edMotivo just as typed. On refusal the form remains open with the
    // focus back on the reason.
    if (edMotivo->text().trimmed().isEmpty()) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Aviso"),
                             QStringLiteral("É necessário informar o motivo da alteração!"));
        kdv::controls::FocaControle(edMotivo);
        return;
    }
    // Stopped before closing so that edData keeps the time shown at the moment of saving.
    Timer1->stop();
    done(QDialog::Accepted);
}
