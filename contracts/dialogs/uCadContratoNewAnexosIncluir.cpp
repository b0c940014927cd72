/*
 * Collects the period, description and file of a new attachment in an unsaved dataset record,
 * checks them, and then stores them with separate SQL inside a transaction. Inicializa must run
 * before the user can edit or save, because it creates that record; Executa sees to this. Saving
 * validates the fields first, then the root folder, and only then calls anexa, which inserts the
 * row, copies the file and updates the path. The window stays open with the entries kept when a
 * step fails.
 */
#include "contracts/dialogs/uCadContratoNewAnexosIncluir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "contracts/VerificacaoCampos.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/Parametros.h"
#include "core/lib/UConexoes.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/data/DataSet.h"
#include "platform/forms/FileServices.h"

using kdv::data::DataSet;

namespace {
// Pairs of label and patterns separated by bars. They offer the same ten extensions as
// TipoDocumentoPermitido, so a new type has to be added in both places.
const QString kFiltros = QStringLiteral(
    "Documento do Word (*.doc; *.docx)|*.doc;*.docx|"
    "Pasta de trabalho do Excel (*.xls; *.xlsx)|*.xls;*.xlsx|"
    "Arquivo de Imagem (*.jpg; *.jpeg; *.png; *.bmp; *.gif)|*.jpg;*.jpeg;*.png;*.bmp;*.gif|"
    "Arquivo PDF (*.pdf)|*.pdf");
const QString kFalhaAnexo =
    QStringLiteral("- Não foi possível anexar o arquivo! Tente novamente. ");
}  // namespace

// Builds the result character by character, keeping the order: "Ação 1.v2" becomes "Ao_1.v2".
// Different names can end up equal, so anexa adds the row key before calling it.
QString LimpaNomeArquivo(const QString& texto) {
    QString limpo;
    for (const QChar c : texto) {
        // Compares explicit ranges, since a general letter test would also accept accented
        // letters.
        const char16_t u = c.unicode();
        if (u == u' ')
            limpo += QLatin1Char('_');
        else if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                 u == u'.' || u == u'_')
            limpo += c;
    }
    return limpo;
}

// Judges by the last extension alone, without opening the file: "nota.pdf.exe" counts as exe and
// is refused, "NOTA.PDF" is accepted, and a path without an extension is refused.
bool kdv::contracts::TipoDocumentoPermitido(const QString& caminho) {
    static const QStringList tipos{QStringLiteral("doc"), QStringLiteral("docx"),
                                   QStringLiteral("xls"), QStringLiteral("xlsx"),
                                   QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("png"), QStringLiteral("bmp"),
                                   QStringLiteral("gif"), QStringLiteral("pdf")};
    return tipos.contains(QFileInfo(caminho).suffix().toLower());
}

TfrmFatContratoAnexosIncluir::TfrmFatContratoAnexosIncluir(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmFatContratoAnexosIncluir"));
    setWindowTitle(QStringLiteral("Incluir anexo"));
    setPosition(Position::OwnerFormCenter);
    // The dataset serves as an edit buffer for the bound controls; the form owns it as its parent.
    qryAnexo = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryAnexo->setObjectName(QStringLiteral("qryAnexo"));

    QWidget* c = client();
    auto* grade = new QGridLayout;
    edtDtInicio = new kdv::controls::DBDateEdit(c);
    edtDtInicio->setObjectName(QStringLiteral("edtDtInicio"));
    edtDtInicio->setDataSource(qryAnexo, QStringLiteral("DTVIGENCIA"));
    edtDtTermino = new kdv::controls::DBDateEdit(c);
    edtDtTermino->setObjectName(QStringLiteral("edtDtTermino"));
    edtDtTermino->setDataSource(qryAnexo, QStringLiteral("DTTERMINO"));
    for (auto* e : {edtDtInicio, edtDtTermino})
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDescricao = new kdv::controls::DBEdit(c);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setDataSource(qryAnexo, QStringLiteral("DSDESCRICAO"));
    edtDescricao->setMaxLength(100);
    edtArquivo = new kdv::controls::DBEdit(c);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo->setDataSource(qryAnexo, QStringLiteral("CAMINHOARQUIVO"));
    btnEscolherArquivo =
        kdv::forms::newButton(c, "btnEscolherArquivo", QStringLiteral("Escolher arquivo"),
                              "Escolher arquivo|Escolhe o documento a anexar");
    grade->addWidget(new QLabel(QStringLiteral("Data de início:"), c), 0, 0);
    grade->addWidget(edtDtInicio, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data de término"), c), 0, 2);
    grade->addWidget(edtDtTermino, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Descrição"), c), 1, 0);
    grade->addWidget(edtDescricao, 1, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Arquivo"), c), 2, 0);
    grade->addWidget(edtArquivo, 2, 1, 1, 2);
    grade->addWidget(btnEscolherArquivo, 2, 3);

    btnSalvar = kdv::forms::newButton(c, "btnSalvar", QStringLiteral("Salvar"),
                                      "Salvar|Anexa o documento ao contrato");
    btnFechar =
        kdv::forms::newButton(c, "btnFechar", QStringLiteral("Fechar"), "Fechar|Fecha sem anexar");
    setCancelButton(btnFechar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    auto* vertical = new QVBoxLayout(c);
    vertical->addLayout(grade);
    vertical->addStretch();
    vertical->addLayout(botoes);
    resize(560, 190);

    // The three buttons go through guarded connections to methods of the form, which must
    // therefore outlive the click.
    kdv::forms::connectGuarded(btnEscolherArquivo, this, [this] { btnEscolherArquivoClick(); });
    kdv::forms::connectGuarded(btnSalvar, this, [this] { btnSalvarClick(); });
    kdv::forms::connectGuarded(btnFechar, this, [this] { closeForm(); });
}

int TfrmFatContratoAnexosIncluir::Executa() {
    Inicializa();
    return kdv::ui::ModalRunner::current().run(*this);
}

// Starts a blank record on each call, closing the dataset first so that entries from an earlier
// showing do not remain.
void TfrmFatContratoAnexosIncluir::Inicializa() {
    qryAnexo->close();
    // The condition is never true, so the query brings the columns of the table and no rows.
    qryAnexo->open(QStringLiteral("SELECT * FROM FATCONTRATOANEXO (NOLOCK) WHERE 1 = 0"));
    qryAnexo->insert();
    // The values are set after the insert, because they belong to the new record; the user can
    // still change both dates.
    qryAnexo->fieldByName(QStringLiteral("DTVIGENCIA")).setValue(DtVigencia);
    qryAnexo->fieldByName(QStringLiteral("DTTERMINO")).setValue(DtTermino);
    qryAnexo->fieldByName(QStringLiteral("CDCONTRATO")).setValue(CdContrato);
}

void TfrmFatContratoAnexosIncluir::btnEscolherArquivoClick() {
    const QString arquivo = kdv::ui::chooseFileToOpen(QStringLiteral("Escolher arquivo"), kFiltros);
    // An empty result means no file was chosen, and the path already in the field is kept.
    if (!arquivo.isEmpty())
        qryAnexo->fieldByName(QStringLiteral("CAMINHOARQUIVO")).setValue(arquivo);
}

// Gathers the failed checks into one message so the user sees them together, and touches the
// folder and the database only when there are none.
void TfrmFatContratoAnexosIncluir::btnSalvarClick() {
    const auto valor = [this](const char* campo) {
        return qryAnexo->fieldByName(QString::fromLatin1(campo)).value();
    };
    const QVariant inicio = valor("DTVIGENCIA");
    const QVariant fim = valor("DTTERMINO");
    const QString arquivo = valor("CAMINHOARQUIVO").toString();
    kdv::contracts::VerificacaoCampos v;
    v.verifica(inicio.isNull(), edtDtInicio,
               QStringLiteral("- Não foi informado a data de início!"));
    v.verifica(fim.isNull(), edtDtTermino, QStringLiteral("- Não foi informado a data de fim!"));
    // Both dates must be present before they are compared, so a missing date brings only its own
    // message. Equal values pass: a document may start and end on the same day.
    v.verifica(!inicio.isNull() && !fim.isNull() && fim.toDateTime() < inicio.toDateTime(),
               {edtDtInicio, edtDtTermino},
               QStringLiteral("- A data de fim não pode ser menor que a data de início!"));
    // a description of blanks counts as filled
    v.verifica(valor("DSDESCRICAO").toString().isEmpty(), edtDescricao,
               QStringLiteral("- Não foi preenchido a descrição do anexo!"));
    v.verifica(arquivo.isEmpty(), edtArquivo,
               QStringLiteral("- Não foi selecionado o arquivo a anexar!"));
    // Checked again here because the path need not come from the file dialog. The test for empty
    // avoids a second message when no file was given.
    v.verifica(!arquivo.isEmpty() && !kdv::contracts::TipoDocumentoPermitido(arquivo), edtArquivo,
               QStringLiteral("- Só podem ser anexados documentos do Word, planilhas do Excel, "
                              "imagens e arquivos PDF!"));
    QString mensagem = v.mensagem();
    if (mensagem.isEmpty()) {
        QString raiz = kdv::Parametros().value(kdv::contracts::kChavePastaAnexos).trimmed();
        // Removes trailing separators of either kind, so "D:/anexos//" becomes "D:/anexos".
        while (raiz.endsWith(QLatin1Char('\\')) || raiz.endsWith(QLatin1Char('/')))
            raiz.chop(1);
        // anexa creates missing folders, so the root must be proved to exist first, or a mistyped
        // setting would create a new tree. Empty is tested apart because QDir takes an empty path
        // as the current folder.
        if (raiz.isEmpty() || !QDir(raiz).exists())
            mensagem = QStringLiteral(
                           "- Pasta no servidor Protheus não encontrado ou não disponível! "
                           "Verifique.") +
                       QLatin1Char('\r');
        else if (!anexa(raiz))
            mensagem = kFalhaAnexo + QLatin1Char('\r');
    }
    if (!mensagem.isEmpty()) {
        MsgAviso(mensagem, QStringLiteral("Atenção"));
        return;
    }
    // The row was already written by the INSERT in anexa, so the buffered record is dropped;
    // posting it would add a second row.
    qryAnexo->cancel();
    kdv::ui::showMessage(kdv::ui::MsgIcon::Information, QStringLiteral("Sucesso"),
                         QStringLiteral("Documento anexado com sucesso!"));
    closeForm();
}

// The order is fixed by the key: the insert yields it, the file name contains it, and the final
// path can be stored only once the name is known. Exceptions derived from std::exception end in
// the handler and become false.
bool TfrmFatContratoAnexosIncluir::anexa(const QString& raiz) {
    const QFileInfo escolhido(qryAnexo->fieldByName(QStringLiteral("CAMINHOARQUIVO")).asString());
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    QString copia;
    conexao.beginTransaction();
    try {
        // Stores the path of the chosen file for the moment; the UPDATE below replaces it with
        // that of the copy.
        const kdv::db::ExecResult r = conexao.execute(
            QStringLiteral("INSERT INTO FATCONTRATOANEXO (CDCONTRATO, DTVIGENCIA, DTTERMINO, "
                           "DSDESCRICAO, CAMINHOARQUIVO) VALUES (:CDCONTRATO, :DTVIGENCIA, "
                           ":DTTERMINO, :DSDESCRICAO, :CAMINHOARQUIVO)"),
            {{QStringLiteral("CDCONTRATO"), CdContrato},
             {QStringLiteral("DTVIGENCIA"),
              qryAnexo->fieldByName(QStringLiteral("DTVIGENCIA")).value()},
             {QStringLiteral("DTTERMINO"),
              qryAnexo->fieldByName(QStringLiteral("DTTERMINO")).value()},
             {QStringLiteral("DSDESCRICAO"),
              qryAnexo->fieldByName(QStringLiteral("DSDESCRICAO")).value()},
             {QStringLiteral("CAMINHOARQUIVO"), escolhido.filePath()}});
        const qlonglong chave = r.lastInsertId.toLongLong();
        // Each contract has a subfolder named after its number, created on its first attachment.
        const QString pasta = QDir(raiz).filePath(QString::number(CdContrato));
        const QString sufixo = escolhido.suffix();
        // For key 57, "Ação 1.v2.pdf" becomes "Ao_1.v2_57.pdf". The extension is added after the
        // cleaning and keeps its letter case; a base name with no allowed characters still leaves
        // "_57".
        const QString nome = LimpaNomeArquivo(escolhido.completeBaseName() + QLatin1Char('_') +
                                              QString::number(chave)) +
                             (sufixo.isEmpty() ? QString() : QLatin1Char('.') + sufixo);
        const QString destino = QDir(pasta).filePath(nome);
        // QFile::copy never replaces an existing file
        if (chave < 1 || !QDir().mkpath(pasta) || QFileInfo::exists(destino) ||
            !QFile::copy(escolhido.filePath(), destino))
            throw std::runtime_error("copy");
        // Set only after the copy succeeded, so the handler never deletes a file that was already
        // at the destination.
        copia = destino;
        const kdv::db::ExecResult u = conexao.execute(
            QStringLiteral(" UPDATE  FATContratoAnexo  SET     caminhoArquivo = "
                           ":dsCaminhoArquivo  WHERE   cdContratoAnexo = :cdContratoAnexo "),
            {{QStringLiteral("dsCaminhoArquivo"), QDir::toNativeSeparators(destino)},
             {QStringLiteral("cdContratoAnexo"), chave}});
        // Without exactly one updated row, the record would still point to the user's own file, so
        // this counts as a failure.
        if (u.rowsAffected != 1)
            throw std::runtime_error("update");
        conexao.commit();
        return true;
    } catch (const std::exception&) {
        // Asks first, since the transaction may already have ended when the commit itself fails.
        if (conexao.inTransaction())
            conexao.rollback();
        // The database cannot undo a file copy, so it is removed by hand here.
        if (!copia.isEmpty())
            QFile::remove(copia);
        return false;
    }
}
