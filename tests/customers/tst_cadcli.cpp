// The customer window as a sibling module opens it: made by class name, CodModulo set,
// Inicializa invoked; scripted boxes and file chooser, offscreen on the embedded engine.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "core/forms/UPesqM2.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UDocumentos.h"
#include "customers/ColunasCliente.h"
#include "customers/RegistraJanelas.h"
#include "customers/TiposRastreamento.h"
#include "customers/UCadCli.h"
#include "db/DemoInstallation.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/RadioGroup.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/customers/CaixasCliente.h"
#include "tests/support/DigitaCelula.h"
#include "tests/support/Foto.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/TempInstallation.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// The default AE text as the recommendations are printed: 23 lines, CR LF after each.
const char* const kTextoAE =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
    "Arial;}{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f2\\fnil\\fcharset0 Calibri;}}\r\n"
    "{\\colortbl ;\\red8\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\cf1\\b\\f0\\fs20 "
    "Recomenda\\'e7\\'f5es durante o transporte\\cf0\\b0\\f1\\fs24\\par\r\n"
    "\\f0\\fs20\\par\r\n"
    "Objetivando zelar por sua seguran\\'e7a e a integridade das mercadorias transportadas, a \\b "
    "TarVello\\b0  lembra os seguintes procedimentos:\\f1\\fs24\\par\r\n"
    "\\f0\\fs20\\par\r\n"
    "1.\\tab Informar \\b via macro,\\b0  in\\'edcio de viagem, todas as paradas, rein\\'edcio, "
    "chegada ao cliente e fim de viagem.\\f1\\fs24\\par\r\n"
    "\\f0\\fs20 2.\\tab Portar documentos pessoais exigidos para o transporte ou manuseio de "
    "cargas;\\f1\\fs24\\par\r\n"
    "\\f0\\fs20 3.\\tab Conferir a guia de Autoriza\\'e7\\'e3o de Embarque e plano de rotas e "
    "paradas antes do in\\'edcio do transporte;\\f1\\fs24\\par\r\n"
    "\\f0\\fs20 4.\\tab N\\'e3o realizar paradas em locais que n\\'e3o estejam relacionados nesta "
    "autoriza\\'e7\\'e3o de embarque e parar somente em locais homologados ou em postos "
    "policiais;\\f1\\fs24\\par\r\n"
    "\\f0\\fs20 5.\\tab Ao sinal de qualquer perigo contate imediatamente a Central TarVello a fim "
    "de que sejam tomadas provid\\'eancias para sua seguran\\'e7a;\\f1\\fs24\\par\r\n"
    "\\f0\\fs20 6.\\tab Mantenha-se permanentemente atento \\'e0 movimenta\\'e7\\'e3o da estrada, "
    "principalmente \\'e0s ultrapassagens por ve\\'edculos que o possam estar "
    "seguindo;\\f1\\fs24\\par\r\n"
    "\\f0\\fs20 7.\\tab Em trechos nos quais a velocidade precisar ser reduzida devido ao "
    "tr\\'e1fego intenso ou \\'e0 exist\\'eancia de lombadas, redobre a aten\\'e7\\'e3o e mantenha "
    "as portas travadas e vidros levantados;\\f1\\fs24\\par\r\n"
    "\\f0\\fs20 8.\\tab Em situa\\'e7\\'f5es de emerg\\'eancia, tais como avarias ou acidentes, "
    "entre em contato imediato com a Central TarVello para receber orienta\\'e7\\'e3o sobre como "
    "agir;\\f1\\fs24\\par\r\n"
    "\\f0\\fs20 9.\\tab Respeitar os limites de velocidade, a sinaliza\\'e7\\'e3o da via, o "
    "hor\\'e1rio permitido para rodagem bem como as horas de trabalho previstas na "
    "legisla\\'e7\\'e3o;\\f1\\fs24\\par\r\n"
    "\\f0\\fs20 10.   Em caso de sinistro, registrar o B.O. na delegacia da ocorr\\'eancia ou a "
    "mais pr\\'f3xima.\\f1\\fs24\\par\r\n"
    "\\pard\\li1068\\cf2\\b\\f0\\fs20\\par\r\n"
    "\\par\r\n"
    "\\cf0 Tenha sempre em m\\'e3os a autoriza\\'e7\\'e3o de embarque.\\b0\\f1\\fs24\\par\r\n"
    "\\f0\\fs20\\par\r\n"
    "\\b Zele por sua seguran\\'e7a, de seu ve\\'edculo e das mercadorias transportadas. "
    "\\b0\\f1\\fs24\\par\r\n"
    "\\pard\\sa200\\sl276\\slmult1\\lang22\\f2\\fs22\\par\r\n"
    "}\r\n";

// Builds rights codes from a six-digit prefix and an item number padded to three digits:
// codigos("200001", {2, 18}) gives "200001002" and "200001018".
QStringList codigos(const char* prefixo, std::initializer_list<int> itens) {
    QStringList c;
    for (int i : itens)
        c << QLatin1String(prefixo) + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return c;
}

// Grants items 001 to 042 under one prefix. A test that needs an item above 42 has to raise this
// bound or name the item through codigos().
QStringList todos(const char* prefixo) {
    QStringList c;
    for (int i = 1; i <= 42; ++i)
        c << QLatin1String(prefixo) + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return c;
}

// Every box shown was scripted and every scripted box was shown; a test stops on the first miss.
#define CONFERE_CAIXAS()                                \
    do {                                                \
        QCOMPARE(caixas_->unexpected(), QStringList()); \
        QCOMPARE(caixas_->pending(), 0);                \
    } while (false)

// The second pass handles what the first one caused, such as events posted by a handler that has
// just run.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace

// The customer search stands in for its own window until it is built: registered under its class
// name, it records that it was made and by whom.
class FakeConCliente : public TfrmPesqM2 {
public:
    // Adds nothing to the base. Its C++ type is the evidence: pesquisa() recognises the window by
    // casting to it.
    explicit FakeConCliente(QWidget* owner) : TfrmPesqM2(owner) {}
};

// A test prepares rows in the database, opens the window through abre(), works its controls as an
// operator would, and then compares three things: the controls, the row the window holds and what
// the database stores. Boxes and file choosers are answered by scripts queued before the action
// that brings them up, because the action does not return until they are answered. init() builds a
// fresh installation and database for each test and each data row.
class TestCadCli : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::TempInstallation> inst_;
    std::unique_ptr<kdv::test::FreshDatabase> db_;
    std::unique_ptr<kdv::test::ScriptedMessages> caixas_;
    std::unique_ptr<kdv::test::ScriptedFileChooser> arquivos_;
    std::unique_ptr<QMdiArea> area_;

    // These two go to the database directly, past the window. A row changed this way does not show
    // in an open window until it is read again through callInicializa().
    void exec(const QString& sql) const { db_->exec(sql); }
    QVariant valor(const QString& sql) const { return db_->value(sql); }

    // Opens the window the way another module does, by class name and published fields only. With
    // cdCli left at 0 neither FlModo nor CdCliConsulta is set, so the window starts without a
    // customer. The fields have to be set before callInicializa(), which acts on them. Returns
    // null if the class is not registered or is of another type.
    TfrmCadCliente* abre(int modulo = 20, int cdCli = 0) {
        kdv::forms::Form* w =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadCliente"), nullptr);
        if (!w)
            return nullptr;
        if (cdCli > 0) {
            kdv::forms::setWindowField(w, "FlModo", QStringLiteral("C"));
            kdv::forms::setWindowField(w, "CdCliConsulta", cdCli);
        }
        kdv::forms::setWindowField(w, "CodModulo", modulo);
        kdv::forms::callInicializa(w);
        settle();
        return qobject_cast<TfrmCadCliente*>(w);
    }

    // Reads the window's own copy of the customer row, with changes not yet saved. Use valor() to
    // see what is stored; the two differ until the updates are applied.
    static QVariant campo(const TfrmCadCliente* w, const char* nome) {
        return w->QueryCli->fieldByName(QLatin1String(nome)).value();
    }

private slots:
    void init() {
        inst_ = std::make_unique<kdv::test::TempInstallation>();
        db_ = std::make_unique<kdv::test::FreshDatabase>();
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
        kdv::Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("OPERADOR"));
        // Tests start with all rights of module 20. Those about rights replace the list before
        // they call abre(), since the rights are applied while the window is set up.
        kdv::ListaDireitosAcesso() = todos("200001");
        // Without this the registry does not know TfrmCadCliente, and abre() returns null.
        kdv::customers::registraJanelas();
        caixas_ = std::make_unique<kdv::test::CaixasCliente>();
        arquivos_ = std::make_unique<kdv::test::ScriptedFileChooser>();
        area_ = std::make_unique<QMdiArea>();
        area_->resize(1400, 900);
        area_->show();
        // The area has to be attached before a window is created, so that the window finds its
        // host. Several tests also activate this area to have real focus changes.
        kdv::forms::MdiHost::attach(area_.get());

        // Four people in different roles: 101 and 102 become customers below, 104 and 105 stay
        // people without a customer row. The tests that adopt an existing person rely on that, and
        // on the apostrophe in the name of 105.
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, nrFone1) VALUES "
            "(101, 'J', '11222333000181', 'BOA MESA', '33334444'), "
            "(102, 'J', '22333444000190', 'HORIZONTE', NULL), "
            "(104, 'F', '12345678909', 'PESSOA QUE NAO E CLIENTE', NULL), "
            "(105, 'J', '33444555000102', 'PADARIA D''ÁVILA', NULL)"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdcli, flsituacao) VALUES (101, 1), (102, 2)"));
        // Makes 101 a carrier, which is what ticks ckTransportadora. The contract below belongs to
        // 101 alone, so 102 stands for a customer without one.
        exec(QStringLiteral("INSERT INTO Transp (cdTransp) VALUES (101)"));
        exec(
            QStringLiteral("INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES "
                           "(1, 101, 1)"));
    }

    void cleanup() {
        // The windows go first, while the scripted boxes and the database they may still use
        // exist. The pending events are run before the rest is taken down.
        area_.reset();
        settle();
        arquivos_.reset();
        caixas_.reset();
        db_.reset();
        inst_.reset();
    }

    // Cities of one name are told apart by the state the drop-down lists beside the name; the
    // box shows the name and a choice writes that city.
    void cidadesEmDuasColunas() {
        exec(QStringLiteral(
            "INSERT INTO estado (cdUF, dsSiglaUF) VALUES (1, 'SP'), (2, 'GO'), (3, 'MG')"));
        exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (10, 1, "
                           "'CAMPINAS'), (11, 2, 'CAMPINAS'), (12, 3, 'ARAXÁ')"));
        auto* w = abre(20, 101);
        QVERIFY(w);
        // The first line is the heading of the drop-down and no row of the box. Rows are sorted by
        // name and then by state, so the CAMPINAS of GO comes before that of SP although its code
        // is higher.
        QCOMPARE(
            kdv::test::linhasDaLista(w->cmbCid),
            (QStringList{"Nome da cidade | UF", "ARAXÁ | MG", "CAMPINAS | GO", "CAMPINAS | SP"}));
        w->cmbCid->showPopup();
        kdv::test::foto(*w->cmbCid->view()->window(), QStringLiteral("cliente_cidades"));
        w->cmbCid->hidePopup();
        w->cmbCid->setCurrentIndex(1);
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the test sends it itself. The same pair of lines appears wherever a drop-down is
        // operated here.
        emit w->cmbCid->activated(1);
        QCOMPARE(w->cmbCid->currentText(), QStringLiteral("CAMPINAS"));
        // Row 1 is CAMPINAS of GO, code 11. The box shows the same name for code 10, so only the
        // field tells whether the right city was written.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("cdcid")).value().toInt(), 11);
        QCOMPARE(caixas_->unexpected(), QStringList());
    }

    // The city's area code shows beside it as "(0xx" + DDD + ")"; closing "Operação Padrão"
    // writes the chosen operation's 0800 and phone into "Nº 0800".
    void dddEOperacaoPadrao() {
        exec(QStringLiteral("INSERT INTO estado (cdUF, dsSiglaUF) VALUES (1, 'SP')"));
        exec(QStringLiteral(
            "INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, NRDDD) VALUES (10, 1, 'CAMPINAS', '19')"));
        exec(QStringLiteral("UPDATE CADASTROPFJ SET CdCid = 10 WHERE CdPFJ = 101"));
        exec(QStringLiteral(
            "INSERT INTO Operacao (cdOperacao, dsOperacao, dsFone0800, DSFone) VALUES (3, "
            "'CENTRAL', '0800 770 1234', '(11) 3000-1000')"));
        auto* w = abre(20, 101);
        QVERIFY(w);
        QCOMPARE(w->lDDD->text(), QStringLiteral("(0xx19)"));
        w->cmbOperacaoPadrao->setKeyValue(3);
        // Setting the key alone does not copy the phones; the window does that when the list
        // closes, and that signal is sent by hand.
        emit w->cmbOperacaoPadrao->closedUp();
        settle();
        // The 0800 number and the ordinary phone end up in one field, joined by " ou ".
        QCOMPARE(campo(w, "dsFone0800").toString(),
                 QStringLiteral("0800 770 1234 ou (11) 3000-1000"));
        QCOMPARE(caixas_->unexpected(), QStringList());
    }

    // --- the column table ------------------------------------------------------------------

    // Every column of the table is a column of CLIENTE; the renamed ones and the ISNULL ones read
    // back under their names and values; the insert and the update leave out exactly the seven
    // columns the window reads and never writes, and both run against the schema.
    void catalogoContraEsquema() {
        QSet<QString> esquema;
        // Customer 0 does not exist here, so the query brings the column names and no rows. They
        // are kept in lower case because the table and the schema may differ in capitals.
        kdv::data::DataSet todas(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        todas.open(QStringLiteral("SELECT * FROM CLIENTE WHERE cdcli = 0"));
        for (const QString& n : todas.fieldNames())
            esquema << n.toLower();
        for (const auto& c : kdv::customers::colunasCliente())
            QVERIFY2(esquema.contains(QString::fromLatin1(c.nome).toLower()), c.nome);
        // Keeps the loop above from passing on a table that has lost many of its entries.
        QVERIFY(kdv::customers::colunasCliente().size() >= 280);

        kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        q.setCachedUpdates(true);
        kdv::customers::defineComandosCliente(q);
        q.setSql(kdv::customers::sqlSelecionaCliente());
        q.setParams({{QStringLiteral("CDCLI"), 101}});
        q.open();
        // These are the names the window reads under, not those of the columns: qtDiasManterMonit,
        // for one, is stored as qtDiasSemAEparaFinalizarMonitoracao, as the update further down
        // shows.
        for (const char* alias :
             {"flRetirarMonitoracao", "qtDiasManterMonit", "flManterMonitoracao",
              "FLRECALCULAENTREGAPELOINICIOVI", "FLRECALCULAENTREGAPELACHEGADAC"})
            QVERIFY2(q.hasField(QLatin1String(alias)), alias);
        // Customer 101 was inserted with a code and a situation only, so all the other columns are
        // null unless the schema gives them a default. The values expected here are the ones the
        // select puts in place of a null, and they differ by column: -1, 1 or 0.
        QCOMPARE(q.fieldByName(QStringLiteral("SenhaPadraoURA")).value().toInt(), -1);
        QCOMPARE(q.fieldByName(QStringLiteral("flSituacaoCheckList")).value().toInt(), -1);
        QCOMPARE(q.fieldByName(QStringLiteral("qtDiasCkLVeicAgre")).value().toInt(), 1);
        QCOMPARE(q.fieldByName(QStringLiteral("qtDiasCkLCarrTerc")).value().toInt(), 1);
        QCOMPARE(q.fieldByName(QStringLiteral("flIntegraPesqVeicExp")).value(), QVariant(0));
        QCOMPARE(q.fieldByName(QStringLiteral("UtilizaUraAutomatizadaCli")).value(), QVariant(0));
        // The counterpart: a column read without a replacement stays null, and the window can tell
        // it from 0.
        QVERIFY(q.fieldByName(QStringLiteral("flGpsPamcary")).isNull());

        const QString insere = kdv::customers::sqlInsereCliente().toLower();
        const QString altera = kdv::customers::sqlAlteraCliente().toLower();
        for (const char* fora : {"dtincl", "UtilizaUraAutomatizadaCli", "cdCliHalvex",
                                 "flGeraAlertaDirecaoContinua", "flGeraAlertaJornadaTrabalho",
                                 "flFinalizaViagemDocBaixados", "flRenExpiradosPorUmaEmpresa"}) {
            const QString c = QString::fromLatin1(fora).toLower();
            // Matches whole words, so that a longer column name containing one of these does not
            // count as the column itself.
            QVERIFY2(!insere.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c))), fora);
            QVERIFY2(!altera.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c))), fora);
        }
        // The loop shows that these seven are absent; the count shows that no other column of the
        // table is left out of what is written.
        QCOMPARE(kdv::customers::colunasGravadas().size() + 7,
                 qsizetype(kdv::customers::colunasCliente().size()));

        // The renamed columns are written from the names they were read under.
        exec(
            QStringLiteral("UPDATE CLIENTE SET flGeraAlertaDirecaoContinua = 1, cdCliHalvex = 9 "
                           "WHERE cdcli = 101"));
        q.close();
        q.open();
        q.edit();
        q.fieldByName(QStringLiteral("qtDiasManterMonit")).setValue(12);
        q.fieldByName(QStringLiteral("FLRECALCULAENTREGAPELACHEGADAC")).setValue(1);
        // Set on purpose although the column is not written: the stored 9 has to survive the save,
        // while the 33 stays in the window's row.
        q.fieldByName(QStringLiteral("cdCliHalvex")).setValue(33);
        q.post();
        q.applyUpdates();
        // 12 and 1 arrived under the real column names. 9 and 1 are the values put there by the
        // direct update, untouched by the window's statement.
        QCOMPARE(
            db_->rows(QStringLiteral("SELECT qtDiasSemAEparaFinalizarMonitoracao, "
                                     "FLRECALCULAENTREGAPELACHEGADACLIENTE, cdCliHalvex, "
                                     "flGeraAlertaDirecaoContinua FROM CLIENTE WHERE cdcli = 101")),
            (QList<QVariantList>{{12, 1, 9, 1}}));
        q.close();
        // No customer has the code -1, so the set opens empty and the row added next is written by
        // the insert statement. Person 105 has no customer row yet, which leaves that code free.
        q.setParams({{QStringLiteral("CDCLI"), -1}});
        q.open();
        q.insert();
        q.fieldByName(QStringLiteral("cdcli")).setValue(105);
        q.post();
        q.applyUpdates();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE cdcli = 105")).toInt(),
                 1);
    }

    // Each written column of the row goes to itself: every one set to a value of its own, the
    // row inserted or changed through the window's statements, then read back column by column.
    void cadaColunaNaSuaColuna_data() {
        QTest::addColumn<bool>("inclusao");
        QTest::newRow("insert") << true;
        QTest::newRow("update") << false;
    }
    // Guards against two columns being swapped in the long statements, a mistake that values equal
    // to one another would hide. Both modes fill the row in the same way; they differ in whether
    // the insert or the update statement carries it to the database.
    void cadaColunaNaSuaColuna() {
        QFETCH(bool, inclusao);
        kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        q.setCachedUpdates(true);
        kdv::customers::defineComandosCliente(q);
        q.setSql(kdv::customers::sqlSelecionaCliente());
        q.setParams({{QStringLiteral("CDCLI"), inclusao ? -1 : 101}});
        q.open();
        if (inclusao) {
            q.insert();
            q.fieldByName(QStringLiteral("cdcli")).setValue(105);
        } else {
            q.edit();
        }
        using kdv::customers::TipoColuna;
        const QDateTime base(QDate(2021, 2, 3), QTime(4, 5, 0));
        QStringList colunas;
        QVariantList esperados;
        int i = 0;
        for (const auto& c : kdv::customers::colunasCliente()) {
            const QString nome = QString::fromLatin1(c.nome);
            // Columns that are not written are skipped, since they could not come back. The key is
            // skipped too: it is already set for the insert, and the update finds its row by it.
            if (!c.grava || nome.compare(u"cdcli", Qt::CaseInsensitive) == 0)
                continue;
            ++i;
            // by the type the data set holds it under (a column read through ISNULL may differ)
            kdv::data::Field& f = q.fieldByName(kdv::customers::nomeLido(c));
            QVariant v;
            // The value has to suit the type the field really has, because a column read through
            // ISNULL may arrive under another type than the table declares.
            switch (f.dataType()) {
                case kdv::data::FieldType::Boolean:
                    v = i % 2 == 1;
                    break;
                case kdv::data::FieldType::Float:
                case kdv::data::FieldType::Decimal:
                    // Halves are exact in binary, so the value read back can be compared with
                    // plain equality.
                    v = 1000.5 + i;
                    break;
                case kdv::data::FieldType::DateTime:
                    // Steps of one whole minute keep the moments apart without using seconds or
                    // fractions.
                    v = base.addSecs(60 * i);
                    break;
                case kdv::data::FieldType::Text:
                case kdv::data::FieldType::Memo:
                    // One-character columns take a letter by position: column 27 gets B, since 27
                    // % 26 is 1. Longer ones take "v27", cut to the declared width, or to ten
                    // characters when no width is given.
                    v = c.tamanho == 1
                            ? QString(QChar(u'A' + i % 26))
                            : QStringLiteral("v%1").arg(i).left(c.tamanho > 0 ? c.tamanho : 10);
                    break;
                default:
                    // Bit columns can hold only 0 or 1. Any other whole number is 1000 plus the
                    // position, so column 27 holds 1027 and a swap shows at once.
                    v = c.tipo == TipoColuna::Bit ? i % 2 : 1000 + i;
            }
            f.setValue(v);
            colunas << nome;
            esperados << v;
        }
        // Makes sure that the loop really covered the table and did not skip nearly all of it.
        QVERIFY(colunas.size() > 250);
        q.post();
        q.applyUpdates();
        // The select lists the columns in the order they were filled, so position c in the result
        // belongs to position c in both lists. If the row is missing, value(0) is an empty list
        // and the size check below fails.
        const QVariantList lida =
            db_->rows(QStringLiteral("SELECT %1 FROM CLIENTE WHERE cdcli = %2")
                          .arg(colunas.join(QStringLiteral(", ")))
                          .arg(inclusao ? 105 : 101))
                .value(0);
        QCOMPARE(lida.size(), colunas.size());
        for (int c = 0; c < colunas.size(); ++c) {
            const QVariant& e = esperados.at(c);
            const QVariant& l = lida.at(c);
            // Compared by the type written, because the engine may return another one: a true
            // written to a Boolean column may come back as the integer 1. The long forms are
            // compared as dates, doubles and whole numbers, the rest as text.
            const bool igual = e.typeId() == QMetaType::QDateTime ? l.toDateTime() == e.toDateTime()
                               : e.typeId() == QMetaType::Double  ? l.toDouble() == e.toDouble()
                               : e.typeId() == QMetaType::Int || e.typeId() == QMetaType::Bool
                                   ? l.toLongLong() == e.toInt()
                                   : l.toString() == e.toString();
            QVERIFY2(igual, qPrintable(QStringLiteral("%1: read %2, written %3")
                                           .arg(colunas.at(c), l.toString(), e.toString())));
        }
    }

    // --- rights ---------------------------------------------------------------------------

    void direitos_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<bool>("novo");
        QTest::addColumn<bool>("salvar");
        QTest::addColumn<bool>("excluir");
        QTest::addColumn<bool>("pesquisar");
        QTest::addColumn<bool>("identificacao");
        QTest::addColumn<bool>("zup");
        QTest::addColumn<bool>("macros");
        QTest::addColumn<bool>("parametros");  // the groups of right 018 editable
        // Without a module nothing is applied: the base's defaults.
        QTest::newRow("0, nenhum direito")
            << 0 << QStringList() << true << true << true << true << true << true << true << true;
        QTest::newRow("20, todos") << 20 << todos("200001") << true << true << true << true << true
                                   << true << true << true;
        QTest::newRow("20, nenhum") << 20 << QStringList() << false << false << false << false
                                    << false << false << false << false;
        // Only item 018 is withheld from what the other columns need, so everything is open except
        // the parameter groups.
        QTest::newRow("20, sem 018") << 20 << codigos("200001", {1, 2, 3, 4, 17, 21, 23}) << true
                                     << true << true << true << true << true << true << false;
        // Item 002 alone is enough to show "Salvar" but not "Novo". The module 30 row with items
        // 1, 3 and 17 shows that 001 alone is enough for "Salvar" as well.
        QTest::newRow("20, só altera e pesquisa")
            << 20 << codigos("200001", {2, 4, 18}) << false << true << false << true << false
            << false << false << true;
        // The prefix has to belong to the module: every right of module 30 opens nothing in a
        // window of module 20.
        QTest::newRow("20, códigos do 30") << 20 << todos("300007") << false << false << false
                                           << false << false << false << false << false;
        QTest::newRow("30, inclui e exclui") << 30 << codigos("300007", {1, 3, 17}) << true << true
                                             << true << false << true << false << false << false;
        QTest::newRow("30, todos") << 30 << todos("300007") << true << true << true << true << true
                                   << true << true << true;
        // Other modules fail closed: nothing is granted, "Novo", "Excluir", "Pesquisar" included.
        QTest::newRow("301, todos os do 30") << 301 << todos("300007") << false << false << false
                                             << false << false << false << false << false;
    }

    // The rights list is replaced before the window is made, and customer 101 is loaded so that
    // the pages depending on a shown customer are included. Buttons are checked by being hidden,
    // pages and groups by being enabled, and bound boxes by whether their data link takes changes.
    void direitos() {
        QFETCH(int, modulo);
        QFETCH(QStringList, codigos);
        kdv::ListaDireitosAcesso() = codigos;
        auto* w = abre(modulo, 101);
        QVERIFY(w);
        QFETCH(bool, novo);
        QFETCH(bool, salvar);
        QFETCH(bool, excluir);
        QFETCH(bool, pesquisar);
        QFETCH(bool, identificacao);
        QFETCH(bool, zup);
        QFETCH(bool, macros);
        QFETCH(bool, parametros);
        QCOMPARE(!w->pbNovo->isHidden(), novo);
        QCOMPARE(!w->pbSalva->isHidden(), salvar);
        QCOMPARE(!w->pbExclui->isHidden(), excluir);
        QCOMPARE(!w->pbPesquisa->isHidden(), pesquisar);
        QVERIFY(w->pbImprime->isHidden());
        QCOMPARE(w->PCIdentificacao->widget(0)->isEnabled(), identificacao);
        QCOMPARE(w->findChild<QGroupBox*>(QStringLiteral("gbGerentes"))->isEnabled(),
                 identificacao);
        // Finds a page by its caption instead of its index, so that adding or moving a tab does
        // not quietly test another page.
        const auto aba = [w](const QString& legenda) -> QWidget* {
            for (int i = 0; i < w->PCCliente->count(); ++i)
                if (w->PCCliente->tabText(i) == legenda)
                    return w->PCCliente->widget(i);
            return nullptr;
        };
        QWidget* abaZup = aba(QStringLiteral("ZUP/PPA"));
        QVERIFY(abaZup);
        QCOMPARE(abaZup->isEnabled(), zup);
        QCOMPARE(w->findChild<QGroupBox*>(QStringLiteral("gbVelocidades"))->isEnabled(), macros);
        // Page "Expirados" follows right 024 with a customer shown.
        QWidget* abaExpirados = aba(QStringLiteral("Expirados"));
        QVERIFY(abaExpirados);
        // The expected state is worked out from the row's own codes: open without a module, with
        // 200001024, or in module 30 with 300007024. Module 301 holds that last code too and still
        // has to come out closed.
        QCOMPARE(abaExpirados->isEnabled(),
                 modulo == 0 || codigos.contains(QStringLiteral("200001024")) ||
                     (modulo == 30 && codigos.contains(QStringLiteral("300007024"))));
        // A box of group "Automatização" and an edit of group "Documentos" take no change
        // without right 018: the operator's click leaves the row as it was.
        auto* ra =
            qobject_cast<kdv::controls::DBCheckBox*>(w->controle(QStringLiteral("flrespauto")));
        // The data link is checked and not isEnabled(): right 018 makes these boxes refuse
        // changes, which is a different thing from greying them out.
        QCOMPARE(!ra->dataLink().readOnly(), parametros);
        auto* doc =
            qobject_cast<kdv::controls::DBCheckBox*>(w->controle(QStringLiteral("flObrigaDocAE")));
        QCOMPARE(!doc->dataLink().readOnly(), parametros);
        // A box of a group right 018 does not govern stays as the rights of editing make it.
        auto* ck = qobject_cast<kdv::controls::DBCheckBox*>(
            w->controle(QStringLiteral("flUtilizaRotaDinamica")));
        QVERIFY(!ck->dataLink().readOnly());
        QCOMPARE(w->controle(QStringLiteral("flLerAutoMacrosSemViag"))->isEnabled(),
                 modulo == 0 || codigos.contains(QStringLiteral("200001036")) ||
                     (modulo == 30 && codigos.contains(QStringLiteral("300007036"))));
        CONFERE_CAIXAS();
    }

    // A change through a control marks the window modified and enables "Salvar" only when the
    // operator may edit; without rights 001 and 002 the controls change nothing.
    void modificado_data() {
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<bool>("edita");
        QTest::newRow("altera") << codigos("200001", {2, 4, 17}) << true;
        QTest::newRow("só pesquisa") << codigos("200001", {4, 17}) << false;
    }

    void modificado() {
        QFETCH(QStringList, codigos);
        QFETCH(bool, edita);
        kdv::ListaDireitosAcesso() = codigos;
        auto* w = abre(20, 101);
        QVERIFY(!w->Modificado);
        QVERIFY(!w->pbSalva->isEnabled());
        // The point lies at the left edge, over the tick mark. A click in the middle of a wide box
        // can fall outside mark and caption and would change nothing.
        QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("dbflGpsPamcary")),
                          Qt::LeftButton, {}, QPoint(4, 8));
        settle();
        QCOMPARE(w->Modificado, edita);
        QCOMPARE(w->pbSalva->isEnabled(), edita);
        // The column starts null, and null reads as 0 here. A refused click therefore gives 0, and
        // the state below confirms that the row did not even enter edit.
        QCOMPARE(campo(w, "flGpsPamcary").toInt(), edita ? 1 : 0);
        QCOMPARE(w->QueryCli->state(),
                 edita ? kdv::data::DataSetState::Edit : kdv::data::DataSetState::Browse);
        // Coming back to the window keeps what was typed.
        w->FormActivate();
        QCOMPARE(w->Modificado, edita);
        QCOMPARE(campo(w, "flGpsPamcary").toInt(), edita ? 1 : 0);
        // From here on any box gets its default answer, so that the question about the change
        // still pending cannot hold up the end of the test.
        caixas_->answerAllWithDefault(true);
    }

    // --- a new customer -------------------------------------------------------------------

    // "Novo" leaves the row with the window's defaults overlaid by the suite's: the table of
    // final values, the AE text byte for byte, the carrier box and the AE-without-signal block.
    void novoCliente() {
        // Opened without a customer, so that the defaults found after "Novo" cannot come from a
        // row loaded before.
        auto* w = abre(20);
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        settle();
        // A new customer is two new rows, the person in QueryPri and the customer in QueryCli, and
        // both have to be waiting for input.
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Insert);
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Insert);
        const QList<std::pair<const char*, QVariant>> esperado = {
            {"flsituacao", 1},
            {"flEnviaResultPesq", 1},
            {"flObrigaDocAE", 1},
            {"flGravaDestAuto", 1},
            {"flBaixaDocFimViag", 1},
            {"flDesativaMirdal", 1},
            {"fldestobrigatorio", 1},
            {"FLPERMITECANCELARDOC", 1},
            {"QTDIASCANCELARDOC", 90},
            {"flPermiteCancelarDocNovo", 1},
            {"qtDiasCancelarDocNovo", 90},
            {"flPermiteCadastroAutoAlvo", 1},
            {"flrespauto", 1},
            {"FLENVIAREINCIDENTESBIS", 1},
            {"flNPermAEcomAE", 1},
            {"vlQtViagSimultaneas", 1},
            {"flEnviaNconfViag", 1},
            {"flTpOpTransf", 1},
            {"flTpOpColeta", 0},
            {"flTpOpEntrega", 0},
            {"flTpOpColetaEntrega", 0},
            {"flUsaDeParaOperDoc", 0},
            {"flValidaCheckList", 1},
            {"flTpOpPadrao", 1},
            {"flGpsPamcary", 0},
            {"flTrataExpCad", 1},
            {"flLerAutoMacrosSemViag", 1},
            {"flLerAutoAlarmesSemViag", 1},
            {"vlPPMPadrao", 60},
            {"vlIntervMonitBloq", 70},
            {"vlRaioAlvoPadrao", 400},
            {"vlDistanciaPermiteMovimento", 400},
            {"hrVerificaUltimaPosicaoVeic", 360},
            {"flRetirarMonitoracao", 0},
            {"FLRECALCULAENTREGAPELOINICIOVI", 0},
            {"flManterMonitoracao", 0},
            {"flObrigaSigla", 0},
            {"flBloqueioDtIniAE", 0},
            {"flUtilizaRotaDinamica", 0},
            {"flCobrarPesqNeg", 0},
            {"flGerarAeApenasColetaLumbrix", 0},
        };
        // The null check is needed besides the value: a null converts to 0 and would pass for all
        // the entries that expect 0.
        for (const auto& [coluna, v] : esperado)
            QVERIFY2(campo(w, coluna).toInt() == v.toInt() && !campo(w, coluna).isNull(), coluna);
        // These have to stay null. A 0 would be a value entered, and estadosCarga shows the window
        // treating null and number differently for some of them.
        for (const char* nulo : {"qtdeDiasBloqueioDtIniAE", "SenhaPadraoURA", "flSituacaoCheckList",
                                 "flNaoVerificaDistanciaEntrega", "vlToleranciaAtraso"})
            QVERIFY2(campo(w, nulo).isNull(), nulo);
        // The RTF writes its accented letters as escapes such as \'e7, so the text holds plain
        // ASCII and the conversion to Latin-1 loses nothing.
        const QByteArray texto = campo(w, "dsMsgAETexto").toString().toLatin1();
        QCOMPARE(texto, QByteArray(kTextoAE));
        QCOMPARE(texto.count("\r\n"), 23);
        // Item 10 is set off by three spaces where items 1 to 9 use a tab. The check keeps someone
        // from tidying it up.
        QVERIFY(texto.contains("\\f0\\fs20 10.   Em caso de sinistro"));
        QVERIFY(w->ckTransportadora->isChecked());
        QVERIFY(w->ckBloqueioSemSinal->isChecked());
        QCOMPARE(
            qobject_cast<QLineEdit*>(w->controle(QStringLiteral("hrVerificaUltimaPosicaoVeic")))
                ->text(),
            QStringLiteral("360"));
        QVERIFY(w->controle(QStringLiteral("QTDIASCANCELARDOC"))->isEnabled());
        QVERIFY(w->controle(QStringLiteral("qtDiasCancelarDocNovo"))->isEnabled());
        // The name, document and state registration of a new customer are editable.
        QVERIFY(!w->dfNome->isReadOnly());
        QVERIFY(!w->dfCNPJ->isReadOnly());
        // The group counts from 0 and the column from 1, so flsituacao 1, active, is item 0.
        QCOMPARE(w->rgSituacao->itemIndex(), 0);
        CONFERE_CAIXAS();
    }

    // A new customer's "sem sinal" hours: ticked with 360, and the edit open only with right
    // 018, or in a window whose module applies no rights.
    void novoClienteHorasSemSinal_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<bool>("aberta");
        QTest::newRow("módulo 0") << 0 << QStringList() << true;
        QTest::newRow("20 com 018") << 20 << codigos("200001", {1, 2, 18}) << true;
        // The box is ticked all the same, since the default comes from "Novo" and not from the
        // operator. What right 018 decides is whether the hours can be changed.
        QTest::newRow("20 sem 018") << 20 << codigos("200001", {1, 2, 17}) << false;
    }
    // The rights have to be in place before abre(), and the edit is checked only after "Novo" has
    // filled the row, because it is then that the tick asks for the edit to open.
    void novoClienteHorasSemSinal() {
        QFETCH(int, modulo);
        QFETCH(QStringList, codigos);
        QFETCH(bool, aberta);
        kdv::ListaDireitosAcesso() = codigos;
        auto* w = abre(modulo);
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        settle();
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Insert);
        QVERIFY(w->ckBloqueioSemSinal->isChecked());
        QCOMPARE(w->controle(QStringLiteral("hrVerificaUltimaPosicaoVeic"))->isEnabled(), aberta);
        CONFERE_CAIXAS();
    }

    // A loaded customer's name, document and registration are read-only; a person who is no
    // customer keeps them editable.
    void identificacaoTravada() {
        auto* w = abre(20, 101);
        QVERIFY(w->dfNome->isReadOnly());
        QVERIFY(w->dfCNPJ->isReadOnly());
        QVERIFY(w->dfInscEst->isReadOnly());
        QCOMPARE(w->dfNome->text(), QStringLiteral("BOA MESA"));
        QVERIFY(w->ckTransportadora->isChecked());
        QVERIFY(!w->ckEmbarcador->isChecked());
        // The same window is used again for person 104, who has no customer row. This shows that
        // the locks and the carrier tick of the customer before are undone and do not linger.
        kdv::forms::setWindowField(w, "CdCliConsulta", 104);
        kdv::forms::callInicializa(w);
        settle();
        QVERIFY(!w->dfNome->isReadOnly());
        QVERIFY(!w->ckTransportadora->isChecked());
        CONFERE_CAIXAS();
    }

    // --- an existing person typed in --------------------------------------------------------

    void verificaPessoaExistente_data() {
        // An empty message means that the person is taken over, and the last column then holds the
        // code. With a message the window refuses the entry and stays on a new customer, which 0
        // stands for.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("adotado");  // the person the window now edits; 0: still new
        QTest::newRow("documento de cliente")
            << "dfCNPJ"
            << "11222333000181"
            << "Cliente já cadastrado [BOA MESA]. Acesse a opção Pesquisa para selecioná-lo." << 0;
        QTest::newRow("nome de cliente em outra caixa")
            << "dfNome"
            << "horizonte"
            << "Cliente já cadastrado [HORIZONTE]. Acesse a opção Pesquisa para selecioná-lo." << 0;
        QTest::newRow("documento de pessoa sem cliente") << "dfCNPJ"
                                                         << "12345678909"
                                                         << "" << 104;
        // The apostrophe would end a quoted text in SQL, so this row also checks that the name
        // reaches the query intact. It is typed in mixed case while the stored name is in
        // capitals.
        QTest::newRow("nome com aspas") << "dfNome"
                                        << "Padaria D'Ávila"
                                        << "" << 105;
    }

    // The check runs when the focus leaves the edit, not while typing. The test therefore types,
    // moves to dfInscEst and lets the events run; the box has to be scripted before that move.
    void verificaPessoaExistente() {
        QFETCH(QString, editor);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        QFETCH(int, adotado);
        auto* w = abre(20);
        // Offscreen, no window becomes active by itself, and without an active one the edits would
        // not receive the focus events these checks hang on.
        QApplication::setActiveWindow(area_.get());
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        settle();
        auto* edit = w->findChild<QLineEdit*>(editor);
        if (!mensagem.isEmpty())
            caixas_->answer(MsgButton::Ok, mensagem);
        edit->setFocus();
        settle();
        QTest::keyClicks(edit, texto);
        w->dfInscEst->setFocus();
        settle();
        CONFERE_CAIXAS();
        // A refusal keeps the new row and brings the focus back to the edit just left, so the
        // operator can correct the entry.
        if (!mensagem.isEmpty()) {
            QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Aviso"));
            QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Insert);
            QCOMPARE(QApplication::focusWidget(), edit);
            return;
        }
        // Taking over a person mixes two states: the person row already exists and is only shown,
        // while the customer row is new and bound to it by code. The window counts as modified
        // because that customer is not stored yet.
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Browse);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CdPFJ")).value().toInt(), adotado);
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Insert);
        QCOMPARE(campo(w, "cdcli").toInt(), adotado);
        QVERIFY(w->Modificado);
        QCOMPARE(w->rgSituacao->itemIndex(), 0);
    }

    // Entering the document removes the mask; leaving it validates by length and masks a valid
    // one by its length; an invalid one keeps the focus with the validator's message.
    void documento_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("CNPJ") << "44555666000181"
                              << ""
                              << "44.555.666/0001-81";
        QTest::newRow("CPF") << "52998224725"
                             << ""
                             << "529.982.247-25";
        QTest::newRow("CNPJ com dígito errado") << "44555666000182"
                                                << "CGC esta com o digito verificador inválido."
                                                << "";
        QTest::newRow("CPF com dígito errado") << "52998224724"
                                               << "CPF esta com o digito verificador invalido."
                                               << "";
        // Any length other than 14 is judged as a CPF, so a CNPJ one digit short gets the CPF
        // message about the number of digits.
        QTest::newRow("13 caracteres") << "4455566600018"
                                       << "CPF esta com a quantidade de digito(s) incorreto."
                                       << "";
    }

    void documento() {
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QString, mostrado);
        auto* w = abre(20);
        QApplication::setActiveWindow(area_.get());
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        settle();
        w->dfCNPJ->setFocus();
        settle();
        // The mask is already gone once the focus is in, so the digits typed next go in as plain
        // text of any length.
        QCOMPARE(w->dfCNPJ->editMask(), QString());
        QTest::keyClicks(w->dfCNPJ, digitado);
        if (!mensagem.isEmpty())
            caixas_->answer(MsgButton::Ok, mensagem);
        w->dfInscEst->setFocus();
        settle();
        CONFERE_CAIXAS();
        // The mask is for display only: the edit shows 44.555.666/0001-81 while the field keeps
        // the fourteen digits.
        if (mensagem.isEmpty()) {
            QCOMPARE(w->dfCNPJ->displayText(), mostrado);
            QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("nrcgccpf")).value().toString(),
                     digitado);
        } else {
            QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Aviso"));
            QCOMPARE(QApplication::focusWidget(), w->dfCNPJ);
        }
    }

    // A shown person's document takes the mask of its length: 14 a CNPJ, any other a CPF.
    void mascaraPorTamanho_data() {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("mascara");
        QTest::newRow("14") << "11222333000181"
                            << "99.999.999/9999-99;0; ";
        QTest::newRow("11") << "12345678909"
                            << "999.999.999-99;0; ";
        // Eight digits fit neither kind of document and fall to the CPF mask.
        QTest::newRow("8") << "12345678"
                           << "999.999.999-99;0; ";
    }

    void mascaraPorTamanho() {
        QFETCH(QString, documento);
        QFETCH(QString, mascara);
        exec(QStringLiteral("UPDATE CADASTROPFJ SET nrCGCCPF = '%1' WHERE CdPFJ = 102")
                 .arg(documento));
        auto* w = abre(20, 102);
        QCOMPARE(w->dfCNPJ->editMask(), mascara);
        // Choosing a mask while loading must not look like a change. If it put the row into edit,
        // the window would ask to save something nobody typed.
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Browse);
        QVERIFY(!w->Modificado);
    }

    // --- loading ----------------------------------------------------------------------------

    // The switches that follow the row: ticked by their numbers, their edits enabled by them.
    void estadosCarga_data() {
        QTest::addColumn<QString>("sets");
        // "chave" is the object name of the tick box, "coluna" the column whose edit it governs,
        // and "sets" goes into the UPDATE as it stands.
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<bool>("marcada");
        QTest::addColumn<bool>("habilitada");
        QTest::newRow("sem sinal 360") << "hrVerificaUltimaPosicaoVeic = 360"
                                       << "ckBloqueioSemSinal"
                                       << "hrVerificaUltimaPosicaoVeic" << true << true;
        QTest::newRow("sem sinal 0") << "hrVerificaUltimaPosicaoVeic = 0"
                                     << "ckBloqueioSemSinal"
                                     << "hrVerificaUltimaPosicaoVeic" << false << false;
        QTest::newRow("previsão 3") << "qtdeDiasBloqueioDtIniAE = 3"
                                    << "ckBloqueioDtIniAE"
                                    << "qtdeDiasBloqueioDtIniAE" << true << true;
        QTest::newRow("previsão nula") << "qtdeDiasBloqueioDtIniAE = NULL"
                                       << "ckBloqueioDtIniAE"
                                       << "qtdeDiasBloqueioDtIniAE" << false << false;
        // The row is stored under the long column name but looked up under qtDiasManterMonit, the
        // name the window reads it by.
        QTest::newRow("retirar 5") << "qtDiasSemAEparaFinalizarMonitoracao = 5"
                                   << "ckRetirarVeiculo"
                                   << "qtDiasManterMonit" << true << true;
        QTest::newRow("tolerância 15") << "vlToleranciaAtraso = 15"
                                       << "ckToleranciaAtraso"
                                       << "vlToleranciaAtraso" << true << true;
        QTest::newRow("tolerância 0") << "vlToleranciaAtraso = 0"
                                      << "ckToleranciaAtraso"
                                      << "vlToleranciaAtraso" << false << false;
        QTest::newRow("limite marcado") << "flNPermAEcomAE = 1"
                                        << "dbflNPermAEcomAE"
                                        << "vlQtViagSimultaneas" << true << true;
        QTest::newRow("limite desmarcado") << "flNPermAEcomAE = 0"
                                           << "dbflNPermAEcomAE"
                                           << "vlQtViagSimultaneas" << false << false;
        QTest::newRow("com temperatura") << "flControleTemp = 1"
                                         << "dbflControleTemp"
                                         << "flBloqueiaEmissaoAESensorTemp" << true << true;
        QTest::newRow("sem temperatura") << "flControleTemp = 0"
                                         << "dbflControleTemp"
                                         << "flBloqueiaEmissaoAESensorTemp" << false << false;
    }

    // Several of these boxes have no column of their own: their tick is worked out from the number
    // on loading, so 360 ticks and 0 or null does not. The stored row is set before the window
    // opens.
    void estadosCarga() {
        QFETCH(QString, sets);
        QFETCH(QString, chave);
        QFETCH(QString, coluna);
        QFETCH(bool, marcada);
        QFETCH(bool, habilitada);
        exec(QStringLiteral("UPDATE CLIENTE SET %1 WHERE cdcli = 101").arg(sets));
        auto* w = abre(20, 101);
        QCOMPARE(w->findChild<QCheckBox*>(chave)->isChecked(), marcada);
        QCOMPARE(w->controle(coluna)->isEnabled(), habilitada);
        // An unticked tolerance still shows a 0 in its closed edit instead of leaving it blank.
        if (chave == QStringLiteral("ckToleranciaAtraso") && !marcada)
            QCOMPARE(qobject_cast<QLineEdit*>(w->controle(coluna))->text(), QStringLiteral("0"));
        // Setting the ticks must not write back into the row. Otherwise merely opening a customer
        // would leave a change to save.
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Browse);
        QVERIFY(!w->QueryCli->updatesPending());
    }

    // The lists whose index maps to a column: "OnixSat" shows null as the empty item and v as
    // v + 1, and stores them back so; "Acionamento de pronta resposta" shows v as item v.
    void listasIndice_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("lido");
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("escolha");
        QTest::addColumn<QVariant>("gravado");
        QTest::newRow("IE nula") << "cmbBloqueiaVeicPossuiIE"
                                 << "flBloqueiaVeicPossuiIE" << QVariant() << 0 << 2 << QVariant(1);
        // The stored 1 appears as item 2, since item 0 is the empty one and value v sits at v + 1.
        // Choosing item 0 then stores null and not 0.
        QTest::newRow("IE 1") << "cmbBloqueiaVeicPossuiIE"
                              << "flBloqueiaVeicPossuiIE" << QVariant(1) << 2 << 0 << QVariant();
        QTest::newRow("comando 0") << "cmbPermiteEnvioCMD"
                                   << "flPermiteEnvioCMD" << QVariant(0) << 1 << 2 << QVariant(1);
        // This list has no empty item, so null selects nothing, index -1, and item 3 stores 3
        // without a shift.
        QTest::newRow("pronta nula") << "cmbProntaResposta"
                                     << "flProntaResposta" << QVariant() << -1 << 3 << QVariant(3);
        QTest::newRow("pronta 2") << "cmbProntaResposta"
                                  << "flProntaResposta" << QVariant(2) << 2 << 0 << QVariant(0);
    }

    void listasIndice() {
        QFETCH(QString, lista);
        QFETCH(QString, coluna);
        QFETCH(QVariant, lido);
        QFETCH(int, indice);
        QFETCH(int, escolha);
        QFETCH(QVariant, gravado);
        // Passed as a parameter so that the same statement can store a number or a null.
        db_->exec(QStringLiteral("UPDATE CLIENTE SET %1 = :V WHERE cdcli = 101").arg(coluna),
                  {{QStringLiteral("V"), lido}});
        auto* w = abre(20, 101);
        auto* combo = w->findChild<QComboBox*>(lista);
        QCOMPARE(combo->currentIndex(), indice);
        QVERIFY(!w->QueryCli->updatesPending());
        combo->setCurrentIndex(escolha);
        emit combo->activated(escolha);
        const QVariant v = campo(w, qPrintable(coluna));
        // Nulls are compared first because a null would also read as 0, and a wrongly stored 0
        // would go unnoticed.
        QCOMPARE(v.isNull(), gravado.isNull());
        if (!gravado.isNull())
            QCOMPARE(v.toInt(), gravado.toInt());
        caixas_->answerAllWithDefault(true);
    }

    // Captions and groups of the tabs' controls as the operator reads them; the controls of
    // columns the window never writes are shown disabled.
    void legendas_data() {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<bool>("habilitado");
        // The caption is UTF-8 and the column name Latin-1, each decoded as such. Controls count
        // as enabled unless the row says otherwise.
        const auto linha = [](const char* coluna, const char* legenda, const char* grupo,
                              bool habilitado = true) {
            QTest::newRow(coluna) << QString::fromLatin1(coluna) << QString::fromUtf8(legenda)
                                  << QString::fromUtf8(grupo) << habilitado;
        };
        linha("flDirecaoContinua", "Controle de direção contínua", "PPA");
        linha("flVelocidade", "Controle de excesso de velocidade", "PPA");
        linha("flJornadaTrabalho", "Controle de jornada de trabalho", "PPA");
        linha("flPermiteExcessoSemAlerta",
              "Gerar excesso mesmo se existir um alerta já cadastrado.", "PPA");
        linha("flEmailDirecaoContinua", "Envia e-mail de excesso de direção contínua", "PPA");
        linha("flEmailDirecaoContinuaGrave",
              "Envia e-mail de excesso de direção contínua \"grave\"", "PPA");
        linha("flGeraEventoVelocidade", "Gerar evento de excesso de velocidade (Resp. automática)",
              "PPA");
        linha("flGeraAlertaDirecaoContinua",
              "Gerar alerta de direção contínua excedida \"em aberto\"", "PPA", false);
        linha("flGeraAlertaJornadaTrabalho",
              "Gerar alerta de jornada de trabalho excedida \"em aberto\"", "PPA", false);
        linha("hrIniProibeNoturno", "Hr. Inicial", "Horário proibido direção noturna");
        linha("hrFimProibeNoturno", "Hr. Final", "Horário proibido direção noturna");
        linha("cdCliHalvex", "ID Halvex", "Integração Halvex Pesquisa 4.0", false);
        linha("flUsaDeParaOperDoc",
              "Utiliza a configuração  'de\\para'  dos tipos de operação do documento", "");
        linha("dsEmailDashboard", "Email", "");
        linha("dsUrlBaseApi", "URL Base da API", "");
        linha("vlMetaKMDiario", "", "Metas diárias / mensais");
        linha("flObrigControleViag3", "Obrig.", "Descrição de Controles da Viagem");
    }

    void legendas() {
        QFETCH(QString, coluna);
        QFETCH(QString, legenda);
        QFETCH(QString, grupo);
        QFETCH(bool, habilitado);
        // Fills columns the window shows but does not write, to see that a disabled control still
        // displays its value. The time of day is stored with 1899-12-30, the zero date of Delphi's
        // date type, and only 22:30 is expected on screen.
        exec(
            QStringLiteral("UPDATE CLIENTE SET flGeraAlertaDirecaoContinua = 1, cdCliHalvex = 77, "
                           "hrIniProibeNoturno = '1899-12-30 22:30:00' WHERE cdcli = 101"));
        // Module 0 applies no rights, so a control found disabled here is shut for its column's
        // sake and not for a missing right.
        auto* w = abre(0, 101);
        QWidget* c = w->controle(coluna);
        QVERIFY(c);
        // A tick box carries its own caption. Any other control gets its caption from the label
        // beside it in the form layout, and a row with an empty caption skips that step.
        if (auto* ck = qobject_cast<QCheckBox*>(c)) {
            QCOMPARE(ck->text(), legenda);
        } else if (!legenda.isEmpty()) {
            auto* form = qobject_cast<QFormLayout*>(c->parentWidget()->layout());
            QVERIFY(form);
            auto* rotulo = qobject_cast<QLabel*>(form->labelForField(c));
            QVERIFY(rotulo);
            QCOMPARE(rotulo->text(), legenda);
        }
        // The group box has to be the direct parent. A container put between the two would fail
        // here even if the window looked the same.
        if (!grupo.isEmpty()) {
            auto* caixa = qobject_cast<QGroupBox*>(c->parentWidget());
            QVERIFY(caixa);
            QCOMPARE(caixa->title(), grupo);
        }
        QCOMPARE(c->isEnabled(), habilitado);
        // A read-only control still shows the row.
        if (coluna == QLatin1String("flGeraAlertaDirecaoContinua"))
            QVERIFY(qobject_cast<QCheckBox*>(c)->isChecked());
        if (coluna == QLatin1String("hrIniProibeNoturno"))
            QCOMPARE(qobject_cast<QAbstractSpinBox*>(c)->text(), QStringLiteral("22:30"));
        if (coluna == QLatin1String("cdCliHalvex"))
            QCOMPARE(qobject_cast<QLineEdit*>(c)->text(), QStringLiteral("77"));
    }

    // "Macro de aviso de Programação" shows the macro of the stored code and keeps the code of
    // the one chosen.
    void macroProgramacao() {
        exec(
            QStringLiteral("INSERT INTO MACRO (cdMacro, dsMacro) VALUES (12, 'AVISO DE "
                           "PROGRAMACAO'), (13, 'OUTRA MACRO')"));
        exec(QStringLiteral("UPDATE CLIENTE SET nrMacroProgramacao = '12' WHERE cdcli = 101"));
        auto* w = abre(20, 101);
        auto* macro =
            w->findChild<kdv::controls::DBLookupComboBox*>(QStringLiteral("cmbMacroProgramacao"));
        QVERIFY(macro);
        QCOMPARE(macro->currentText(), QStringLiteral("AVISO DE PROGRAMACAO"));
        auto* form = qobject_cast<QFormLayout*>(macro->parentWidget()->layout());
        QCOMPARE(qobject_cast<QLabel*>(form->labelForField(macro))->text(),
                 QStringLiteral("Macro de aviso de Programação"));
        // Found by its text, so the test does not depend on how the list sorts the two macros.
        const int i = macro->findText(QStringLiteral("OUTRA MACRO"));
        macro->setCurrentIndex(i);
        emit macro->activated(i);
        // The field holds the macro's code as text, "13", and not the name shown in the box.
        QCOMPARE(campo(w, "nrMacroProgramacao").toString(), QStringLiteral("13"));
        caixas_->answerAllWithDefault(true);
    }

    // The edits of right 018 stay shut without it even when their box is ticked.
    void estadosCargaSemDireito018() {
        kdv::ListaDireitosAcesso() = codigos("200001", {1, 2, 17});
        exec(
            QStringLiteral("UPDATE CLIENTE SET hrVerificaUltimaPosicaoVeic = 360, "
                           "qtDiasSemAEparaFinalizarMonitoracao = 5 WHERE cdcli = 101"));
        auto* w = abre(20, 101);
        // The tick follows the stored number whatever the rights, so the operator still sees the
        // setting. Only the edits stay closed.
        QVERIFY(w->ckBloqueioSemSinal->isChecked());
        QVERIFY(!w->controle(QStringLiteral("hrVerificaUltimaPosicaoVeic"))->isEnabled());
        QVERIFY(!w->controle(QStringLiteral("qtDiasManterMonit"))->isEnabled());
    }

    // The contract group shows the first contract's situation, or "Nenhum Contrato"; the
    // situation group is green for active and "Supenso", red for cancelled and closed.
    void contratoESituacao_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("cor");
        QTest::newRow("ativo com contrato") << 101 << 1 << "Contrato"
                                            << "#00c000";
        QTest::newRow("supenso sem contrato") << 102 << 2 << "Nenhum Contrato"
                                              << "#00c000";
        QTest::newRow("cancelado") << 102 << 3 << "Nenhum Contrato"
                                   << "#ff0000";
        QTest::newRow("encerrado") << 102 << 4 << "Nenhum Contrato"
                                   << "#ff0000";
    }

    // One window shows two customers in turn. That is the point: the colour and the contract title
    // must be those of the second and not left over from the first.
    void contratoESituacao() {
        QFETCH(int, cliente);
        QFETCH(int, situacao);
        QFETCH(QString, titulo);
        QFETCH(QString, cor);
        // The window first shows a closed customer, so a colour left from before is red.
        exec(QStringLiteral("INSERT INTO CLIENTE (cdcli, flsituacao) VALUES (104, 4)"));
        auto* w = abre(20, 104);
        QVERIFY(w->rgSituacao->styleSheet().contains(QStringLiteral("#ff0000")));
        exec(QStringLiteral("UPDATE CLIENTE SET flsituacao = %1 WHERE cdcli = %2")
                 .arg(situacao)
                 .arg(cliente));
        kdv::forms::setWindowField(w, "CdCliConsulta", cliente);
        kdv::forms::callInicializa(w);
        settle();
        QCOMPARE(w->rgContrato->title(), titulo);
        QCOMPARE(w->rgContrato->isEnabled(), titulo == QStringLiteral("Contrato"));
        // The single contract has situation 1, which is item 0 of the group. Without a contract
        // the group is disabled and its item is not looked at.
        if (w->rgContrato->isEnabled())
            QCOMPARE(w->rgContrato->itemIndex(), 0);
        // Column values start at 1 and the items at 0, so "Supenso", 2, is item 1.
        QCOMPARE(w->rgSituacao->itemIndex(), situacao - 1);
        QVERIFY2(w->rgSituacao->styleSheet().contains(cor),
                 qPrintable(w->rgSituacao->styleSheet()));
    }

    // A situation other than active is refused while the customer has running monitorings.
    void monitoracoesAtivas() {
        // A monitoring with flSituacao 1 counts as running. The later change to 4 ends it, and the
        // same click is then accepted.
        exec(QStringLiteral(
            "INSERT INTO MONITORACAO (cdMonit, flSituacao, cdCli) VALUES (1, 1, 101)"));
        auto* w = abre(20, 101);
        caixas_->answer(MsgButton::Ok, QStringLiteral("Existem Monitorações Ativas"));
        w->rgSituacao->item(1)->click();  // "Supenso" too
        settle();
        CONFERE_CAIXAS();
        // The refused choice jumps back to the active item, so the group does not show a situation
        // that was turned down.
        QCOMPARE(w->rgSituacao->itemIndex(), 0);
        caixas_->answer(MsgButton::Ok, QStringLiteral("Existem Monitorações Ativas"));
        w->rgSituacao->item(2)->click();
        settle();
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Information);
        QCOMPARE(w->rgSituacao->itemIndex(), 0);
        exec(QStringLiteral("UPDATE MONITORACAO SET flSituacao = 4"));
        // Clicking works as a choice here because the refusal has put the group back to item 0;
        // the item clicked is a change again.
        w->rgSituacao->item(2)->click();
        settle();
        CONFERE_CAIXAS();
        QCOMPARE(w->rgSituacao->itemIndex(), 2);
        QVERIFY(w->rgSituacao->styleSheet().contains(QStringLiteral("#ff0000")));
    }

    // --- closing ----------------------------------------------------------------------------

    void fechamento_data() {
        // "cliente" dirties the customer row and "pessoa" only the person row, because the window
        // has to ask for either one. An answer of 0 means that no question may appear.
        QTest::addColumn<QString>("pendencia");
        QTest::addColumn<int>("resposta");  // 0: no question expected
        QTest::addColumn<bool>("fecha");
        QTest::newRow("nada pendente") << "" << 0 << true;
        QTest::newRow("cliente, Cancelar") << "cliente" << int(MsgButton::Cancel) << false;
        QTest::newRow("cliente, Não") << "cliente" << int(MsgButton::No) << true;
        QTest::newRow("só endereço, Não") << "pessoa" << int(MsgButton::No) << true;
        QTest::newRow("só endereço, Cancelar") << "pessoa" << int(MsgButton::Cancel) << false;
        // Yes runs the save; refusing its confirmation stops it and the window stays.
        QTest::newRow("cliente, Sim sem confirmar") << "cliente" << int(MsgButton::Yes) << false;
    }

    void fechamento() {
        QFETCH(QString, pendencia);
        QFETCH(int, resposta);
        QFETCH(bool, fecha);
        auto* w = abre(20, 101);
        // Closing may delete the window, so it is watched through a QPointer and w is not touched
        // once the button has been clicked.
        QPointer<TfrmCadCliente> janela(w);
        if (pendencia == QStringLiteral("cliente")) {
            QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("dbflGpsPamcary")),
                              Qt::LeftButton, {}, QPoint(4, 8));
            QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Edit);
        } else if (pendencia == QStringLiteral("pessoa")) {
            auto* rua = w->findChild<QLineEdit*>(QStringLiteral("dfRua"));
            QTest::keyClicks(rua, QStringLiteral("RUA NOVA"));
            QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Edit);
        }
        if (resposta) {
            // Checks the whole box and not only its text: icon, caption, the three buttons and
            // that Cancel is the default, so that a stray Enter loses nothing.
            caixas_->answer(MsgButton(resposta),
                            kdv::test::ExpectedBox{
                                .text = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"),
                                .icon = kdv::ui::MsgIcon::Question,
                                .caption = QStringLiteral("Registro Modificado"),
                                .buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                .defaultButton = MsgButton::Cancel});
            // Yes runs "Salvar": its checks (this customer lacks some) or a refused
            // confirmation stop it.
            if (MsgButton(resposta) == MsgButton::Yes)
                caixas_->answerAllWithDefault(true);
        }
        QTest::mouseClick(w->pbRetorna, Qt::LeftButton);
        settle();
        // With "Yes" the save's own boxes follow and get default answers, so what is checked here
        // is that the first question did appear.
        CONFERE_CAIXAS();
        if (resposta) {
            QCOMPARE(caixas_->shown().first().caption, QStringLiteral("Registro Modificado"));
        }
        QCOMPARE(janela.isNull() || janela->isClosed(), fecha);
        // Nothing was written either way.
        QVERIFY(
            valor(QStringLiteral("SELECT flGpsPamcary FROM CLIENTE WHERE cdcli = 101")).isNull());
        QVERIFY(valor(QStringLiteral("SELECT dsRua FROM CADASTROPFJ WHERE CdPFJ = 101")).isNull());
    }

    // A new customer whose person already has a code and alert recipients must say whether the
    // alerts go to vehicles without AE only before the window closes.
    void fechamentoClienteAlerta() {
        // Not reachable by the usual data entry, so the state is put together by hand: both rows
        // get the code 150 as if the person had been stored, and the recipient is inserted
        // directly into the database.
        auto* w = abre(20);
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        settle();
        w->QueryPri->fieldByName(QStringLiteral("CdPFJ")).setValue(150);
        w->QueryCli->fieldByName(QStringLiteral("cdcli")).setValue(150);
        // Posting ends the editing of the customer row while the change stays cached in the
        // window. Nothing has gone to the database yet.
        w->QueryCli->post();
        exec(
            QStringLiteral("INSERT INTO ClienteAlerta (cdCli, dsEmailAlerta) VALUES "
                           "(150, 'alerta@cliente.invalid')"));
        caixas_->answer(
            MsgButton::Ok,
            QStringLiteral("Informe se deseja enviar alerta para veículo somente sem AE!"));
        QTest::mouseClick(w->pbRetorna, Qt::LeftButton);
        settle();
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção!"));
        QVERIFY(!w->isClosed());
        // Besides refusing to close, the window turns to the page that holds the unanswered field.
        QCOMPARE(w->PCCliente->tabText(w->PCCliente->currentIndex()), QStringLiteral("Alertas"));
        // Answered, the window may close.
        w->QueryCli->edit();
        w->QueryCli->fieldByName(QStringLiteral("flEmailAlertaSomenteSemAE")).setValue(1);
        w->QueryCli->post();
        QTest::mouseClick(w->pbRetorna, Qt::LeftButton);
        settle();
        CONFERE_CAIXAS();
    }

    // A ticked document-cancelling box without its days stops a new customer and closing.
    void cancelamentoDocumentos() {
        // A state the window itself would not let through: the box ticked and its number of days
        // missing. It is therefore written straight to the database.
        exec(
            QStringLiteral("UPDATE CLIENTE SET flPermiteCancelarDocNovo = 1, "
                           "qtDiasCancelarDocNovo = NULL WHERE cdcli = 101"));
        auto* w = abre(20, 101);
        caixas_->answer(MsgButton::Ok, QStringLiteral("Campo obrigatório não preenchido (Permite "
                                                      "cancelar documentos novos)."));
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        settle();
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção"));
        // Still browsing: the check came before "Novo" began any new row, so the customer shown is
        // not lost.
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Browse);
        // Scripted again, since each answer is used up by one box and closing makes the same check
        // once more.
        caixas_->answer(MsgButton::Ok, QStringLiteral("Campo obrigatório não preenchido (Permite "
                                                      "cancelar documentos novos)."));
        QTest::mouseClick(w->pbRetorna, Qt::LeftButton);
        settle();
        CONFERE_CAIXAS();
        QVERIFY(!w->isClosed());
    }

    // --- tab "Alertas" ----------------------------------------------------------------------

    // Only whole codes tick a type; a customer without rules is offered "Normal" (code 1).
    void tiposRastreamento() {
        exec(
            QStringLiteral("INSERT INTO TipoRastreamento (cdTpRastreamento, dsTpRastreamento, "
                           "flativo) VALUES (1, 'COM ESCOLTA', 1), (2, 'SIMPLES', 1), "
                           "(3, 'INATIVO', 0)"));
        // Four rules give two list entries: type 3 is inactive and type 2 appears twice.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, cdTipoRastreamento) "
                           "VALUES (1, 101, 1), (2, 101, 2), (3, 101, 3), (4, 101, 2)"));
        // The text "11,12" contains the digits 1 and 2 but neither code. Searching by substring
        // would tick both types wrongly.
        exec(
            QStringLiteral("UPDATE CLIENTE SET cdTpRastreamentoSemAE = '11,12' WHERE cdcli = 101"));
        auto* w = abre(20, 101);
        QComboBox* lista = kdv::customers::listaTiposRastreamento(*w);
        QVERIFY(lista);
        auto* modelo = qobject_cast<QStandardItemModel*>(lista->model());
        QCOMPARE(modelo->rowCount(), 2);
        QCOMPARE(modelo->item(0)->text(), QStringLiteral("COM ESCOLTA"));
        QCOMPARE(modelo->item(1)->text(), QStringLiteral("SIMPLES"));
        QCOMPARE(modelo->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(modelo->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(kdv::customers::TiposRastreamentoSelecionados(lista), QString());

        exec(QStringLiteral("UPDATE CLIENTE SET cdTpRastreamentoSemAE = '2' WHERE cdcli = 101"));
        // Loads the same window again. The list keeps its model, so the pointer taken above sees
        // the new ticks.
        kdv::forms::callInicializa(w);
        settle();
        QCOMPARE(modelo->item(1)->checkState(), Qt::Checked);
        // Ticking a type puts the row into edit.
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Browse);
        modelo->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Edit);
        // The codes are joined by commas without blanks, the same form in which the column was
        // filled above.
        QCOMPARE(kdv::customers::TiposRastreamentoSelecionados(lista), QStringLiteral("1,2"));
        caixas_->answerAllWithDefault(true);

        // Customer 102 has no risk rules, so the list would be empty. The window offers "Normal"
        // instead, and ticking it yields code 1.
        auto* outra = abre(20, 102);
        QComboBox* normal = kdv::customers::listaTiposRastreamento(*outra);
        auto* m2 = qobject_cast<QStandardItemModel*>(normal->model());
        QCOMPARE(m2->rowCount(), 1);
        QCOMPARE(m2->item(0)->text(), QStringLiteral("Normal"));
        m2->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(kdv::customers::TiposRastreamentoSelecionados(normal), QStringLiteral("1"));
    }

    // "Permitido movimentar até": unticked empties and shuts the distance, ticked opens it.
    void distanciaMovimento() {
        exec(
            QStringLiteral("UPDATE CLIENTE SET flDistanciaPermiteMovimento = 1, "
                           "vlDistanciaPermiteMovimento = 300 WHERE cdcli = 101"));
        auto* w = abre(20, 101);
        auto* marca = w->findChild<QCheckBox*>(QStringLiteral("dbflDistanciaPermiteMovimento"));
        QVERIFY(marca->isChecked());
        // The click lands on the tick mark at the left, halfway up whatever height the box has
        // been given.
        QTest::mouseClick(marca, Qt::LeftButton, {}, QPoint(4, marca->height() / 2));
        settle();
        QVERIFY(!marca->isChecked());
        // Unticking has to empty the distance and not only close its edit, or the old 300 would
        // stay in the row unseen. Ticking again opens the edit.
        QVERIFY(campo(w, "vlDistanciaPermiteMovimento").isNull());
        QVERIFY(!w->controle(QStringLiteral("vlDistanciaPermiteMovimento"))->isEnabled());
        QTest::mouseClick(marca, Qt::LeftButton, {}, QPoint(4, marca->height() / 2));
        settle();
        QVERIFY(w->controle(QStringLiteral("vlDistanciaPermiteMovimento"))->isEnabled());
        caixas_->answerAllWithDefault(true);
    }

    // The paste guard of the distance and the phones.
    void colagem_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("shiftInsert");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("zero") << "dbvlDistanciaPermiteMovimento"
                              << "0" << false << false;
        QTest::newRow("com espaço") << "dbvlDistanciaPermiteMovimento"
                                    << "12 34" << false << false;
        QTest::newRow("120") << "dbvlDistanciaPermiteMovimento"
                             << "120" << false << true;
        QTest::newRow("telefone com letras") << "dfFone1"
                                             << "3333-4444" << true << false;
        QTest::newRow("telefone") << "dfFone2"
                                  << "33334444" << true << true;
    }

    // Both paste keys, Ctrl+V and Shift+Insert, have to pass through the same guard, so the rows
    // are spread over the two.
    void colagem() {
        QFETCH(QString, editor);
        QFETCH(QString, area);
        QFETCH(bool, shiftInsert);
        QFETCH(bool, aceita);
        auto* w = abre(20, 101);
        QApplication::setActiveWindow(area_.get());
        auto* edit = w->findChild<QLineEdit*>(editor);
        QVERIFY(edit);
        // Opened by force, because the distance is closed while its box is unticked and a disabled
        // edit takes no keys.
        edit->setEnabled(true);
        // Turns to the page that holds the edit, since a widget on a hidden page cannot take the
        // focus.
        for (int i = 0; i < w->PCCliente->count(); ++i)
            if (w->PCCliente->widget(i)->isAncestorOf(edit))
                w->PCCliente->setCurrentIndex(i);
        settle();
        edit->setFocus();
        edit->clear();
        QApplication::clipboard()->setText(area);
        if (!aceita)
            caixas_->answer(
                MsgButton::Ok,
                QStringLiteral("Somente valores numéricos são aceitos! Favor verificar."));
        if (shiftInsert)
            QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        else
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        settle();
        CONFERE_CAIXAS();
        // A refused text leaves nothing behind, not even its digits, and the focus stays where it
        // was.
        if (!aceita) {
            QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção"));
            QCOMPARE(caixas_->shown().last().icon, MsgIcon::Information);
            QCOMPARE(edit->text(), QString());
            QCOMPARE(QApplication::focusWidget(), edit);
        } else {
            QCOMPARE(edit->text(), area);
        }
        // A typed letter is dropped, a digit taken.
        edit->clear();
        // Typing is filtered key by key and without a box: "a7b" leaves 7. Pasting is refused or
        // taken as a whole.
        QTest::keyClicks(edit, QStringLiteral("a7b"));
        QCOMPARE(edit->text(), QStringLiteral("7"));
        caixas_->answerAllWithDefault(true);
    }

    // "Pesquisar" offers the pending changes, then makes the search window by its class name
    // with the customer window as owner and drops what was still pending.
    void pesquisa() {
        kdv::forms::WindowRegistry::registerClass<FakeConCliente>(QStringLiteral("TfrmConCliente"));
        auto* w = abre(20, 101);
        // Leaves the first page on purpose, so that the return to it after the search can be seen.
        w->PCCliente->setCurrentIndex(2);
        QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("dbflGpsPamcary")),
                          Qt::LeftButton, {}, QPoint(4, 8));
        QVERIFY(w->Modificado);
        caixas_->answer(MsgButton::No, QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"));
        QTest::mouseClick(w->pbPesquisa, Qt::LeftButton);
        settle();
        kdv::forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmConCliente"));
        CONFERE_CAIXAS();
        // A dynamic_cast is needed because FakeConCliente has no Q_OBJECT, and qobject_cast cannot
        // be used for a class without it.
        QVERIFY(dynamic_cast<FakeConCliente*>(w->FormPesquisa.data()));
        QVERIFY(!w->Modificado);
        QCOMPARE(w->PCCliente->currentIndex(), 0);
        // "No" lets the search open, and the tick is then discarded: the row is back in browse,
        // nothing is waiting to be written and the field is null again.
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Browse);
        QVERIFY(!w->QueryCli->updatesPending());
        QVERIFY(campo(w, "flGpsPamcary").isNull());
        w->FormPesquisa->closeForm();
    }

    // --- tab "Cadastro" ----------------------------------------------------------------------

    // The PGR document through the file chooser; a network path is refused on leaving.
    void planoContingencia() {
        auto* w = abre(20, 101);
        QApplication::setActiveWindow(area_.get());
        // Queued before the click, since the chooser is asked for inside it. The path need not
        // exist: it is only copied into the field.
        arquivos_->answer(QStringLiteral("/dados/pgr/BOA_MESA.html"));
        QTest::mouseClick(w->pbArqPCont, Qt::LeftButton);
        settle();
        QCOMPARE(arquivos_->requests().size(), 1);
        QCOMPARE(arquivos_->requests().first().title,
                 QStringLiteral("Selecionar Plano de Gerenciamento de Risco"));
        QCOMPARE(campo(w, "dsArqPCont").toString(), QStringLiteral("/dados/pgr/BOA_MESA.html"));

        auto* edit = qobject_cast<QLineEdit*>(w->controle(QStringLiteral("dsArqPCont")));
        w->PCCliente->setCurrentIndex(0);
        settle();
        edit->setFocus();
        edit->selectAll();
        // A mapped drive's path leaves quietly.
        QTest::keyClicks(edit, QStringLiteral("O:\\procedimentos\\pgr.html"));
        w->dfFone1->setFocus();
        // The check on leaving may put the focus back in a later event, so the events are run
        // twice before the focus is looked at.
        settle();
        settle();
        // The path on a mapped drive raised no box at all, and the focus really moved on.
        QVERIFY(caixas_->shown().isEmpty());
        QCOMPARE(QApplication::focusWidget(), w->dfFone1);
        edit->setFocus();
        edit->selectAll();
        // Escaped, this is a path with two leading backslashes, the form of a network share. The
        // window refuses it and brings the focus back.
        QTest::keyClicks(edit, QStringLiteral("\\\\servidor\\pgr.html"));
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("O caminho do arquivo do PGR de ser o caminho mapeado (ex: "
                                       "\"O:\\procedimentos\\contingência\\cliente\\"
                                       "NomeDoArquivo.html\")."));
        w->dfFone1->setFocus();
        settle();
        settle();
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Informação!"));
        QCOMPARE(QApplication::focusWidget(), edit);
        caixas_->answerAllWithDefault(true);
    }

    // The non-conformity e-mails take at most 250 characters, typed or pasted; a longer text
    // already stored is kept whole until the operator shortens it.
    void emailsNConfLimitados_data() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<int>("digitados");
        QTest::addColumn<int>("colados");
        QTest::addColumn<int>("tamanho");
        // The first three rows walk across the limit: 249 and 250 are kept whole, and of 251 the
        // last character is dropped.
        QTest::newRow("249 digitados") << QString() << 249 << 0 << 249;
        QTest::newRow("250 digitados") << QString() << 250 << 0 << 250;
        QTest::newRow("251 digitados") << QString() << 251 << 0 << 250;
        QTest::newRow("300 colados") << QString() << 0 << 300 << 250;
        // The limit applies to the total and not to each entry: after 240 typed characters only
        // the first 10 of the 20 inserted ones fit.
        QTest::newRow("240 e 20 colados") << QString() << 240 << 20 << 250;
        // A stored text beyond the limit must not be cut by opening or typing. The new character
        // is refused and all 300 remain.
        QTest::newRow("300 guardados e 1 digitado")
            << QString(300, QLatin1Char('g')) << 1 << 0 << 300;
    }
    void emailsNConfLimitados() {
        QFETCH(QString, guardado);
        QFETCH(int, digitados);
        QFETCH(int, colados);
        QFETCH(int, tamanho);
        // The memo is open while non-conformities are sent.
        exec(QStringLiteral("UPDATE CLIENTE SET flEnviaNconfViag = 1, dsEmailNConf = %1 WHERE "
                            "cdcli = 101")
                 .arg(guardado.isEmpty() ? QStringLiteral("NULL")
                                         : QLatin1Char('\'') + guardado + QLatin1Char('\'')));
        auto* w = abre(20, 101);
        auto* memo = w->findChild<kdv::controls::DBMemo*>(QStringLiteral("dbdsEmailNConf"));
        QVERIFY(memo);
        kdv::controls::ShowPagesOf(memo);
        settle();
        memo->setFocus();
        // Moves to the end so that new characters follow the stored text; the check on the
        // beginning of the text below relies on it.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, QString(digitados, QLatin1Char('a')));
        memo->insertPlainText(QString(colados, QLatin1Char('b')));
        settle();
        QCOMPARE(memo->toPlainText().size(), tamanho);
        // The row has to follow the shortened text. If the memo were cut but the field were not,
        // the save would store more than the operator sees.
        QCOMPARE(campo(w, "dsEmailNConf").toString(), memo->toPlainText());
        QVERIFY(memo->toPlainText().startsWith(guardado));
        CONFERE_CAIXAS();
    }

    // Equal managers are refused with a warning; the phone of each shows beside it.
    void gerentes() {
        exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEOP, FLATIVO, cdsetor, dsfone) VALUES "
                           "(20, 'CARLA', 1, 1, '(11) 4000-2001'), (21, 'BRUNO', 1, 12, "
                           "'(11) 4000-2002')"));
        // Both managers are set to operator 20 directly in the database, a pair the window
        // refuses. The test then only has to enter the first box and leave it again.
        exec(
            QStringLiteral("UPDATE CLIENTE SET cdOpGerConta = 20, cdGerContaSubst = 20 WHERE "
                           "cdcli = 101"));
        auto* w = abre(20, 101);
        QApplication::setActiveWindow(area_.get());
        QCOMPARE(w->edFoneGerConta->text(), QStringLiteral("(11) 4000-2001"));
        caixas_->answer(MsgButton::Ok, QStringLiteral("O Gerente de Conta Subtituto tem que ser "
                                                      "diferente do Gerente de Conta."));
        w->cmbGerConta->setFocus();
        settle();
        w->dfFone1->setFocus();
        settle();
        settle();
        CONFERE_CAIXAS();
        // The focus goes to the substitute's box, the one to be corrected, and not back to the box
        // that was left.
        QCOMPARE(QApplication::focusWidget(), w->cmbGerContaSub);
    }

    // --- demo ---------------------------------------------------------------------------------

    // Every document of the demo passes the validators; the demo customer opens in consult mode.
    void demo() {
        QTemporaryDir pasta;
        QString erro;
        QVERIFY2(kdv::demo::ensureDemoInstallation(
                     pasta.path(), pasta.filePath(QStringLiteral("Korvid.INI")), &erro),
                 qPrintable(erro));
        const QString dados = QDir(pasta.path()).filePath(kdv::demo::kPastaDados);
        // Points the connection named "db" away from this test's fresh database to the demo's. All
        // queries and windows opened after it work on the demo data.
        kdv::db::Connection::named(QStringLiteral("db"))
            .setConnectionString(kdv::db::ConnectionData::embedded(
                                     dados, kdv::demo::kBancoDemo + QStringLiteral(".db"))
                                     .toString());
        caixas_->answerAllWithDefault(true);
        kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        q.open(
            QStringLiteral("SELECT CdPFJ, nrCGCCPF FROM CADASTROPFJ WHERE nrCGCCPF IS NOT NULL"));
        int n = 0;
        for (q.first(); !q.eof(); q.next(), ++n) {
            const QString doc = q.fieldByName(QStringLiteral("nrCGCCPF")).value().toString();
            // Eleven digits are checked as a CPF and anything else as a CNPJ, so a document of a
            // wrong length fails as well.
            const bool ok = doc.length() == 11 ? kdv::ValidaCPF(doc) : kdv::ValidaCNPJ(doc);
            QVERIFY2(ok, qPrintable(QStringLiteral("%1 %2").arg(
                             q.fieldByName(QStringLiteral("CdPFJ")).value().toString(), doc)));
        }
        // An empty table would pass the loop without checking anything. The line after it makes
        // sure that no validator raised a box.
        QVERIFY(n > 10);
        QCOMPARE(caixas_->shown().size(), 0);

        // Drops the full rights given in init() and loads those the demo database grants to
        // operator 1, so that the buttons checked below depend on the demo's own rows.
        kdv::ListaDireitosAcesso().clear();
        kdv::CarregaDireitosAcesso(1, QString());
        auto* w = abre(20, 101);
        QCOMPARE(w->dfNome->text(), QStringLiteral("ALIMENTOS BOA MESA S.A."));
        QVERIFY(w->ckTransportadora->isChecked());
        QVERIFY(w->ckEmbarcador->isChecked());
        QCOMPARE(w->rgContrato->title(), QStringLiteral("Contrato"));
        QVERIFY(!w->pbSalva->isHidden());
        QVERIFY(!w->pbExclui->isHidden());
        w->resize(1378, 735);
        kdv::test::foto(*w, QStringLiteral("cadcli_cadastro"));
        w->PCCliente->setCurrentIndex(1);
        kdv::test::foto(*w, QStringLiteral("cadcli_parametros"));
        w->pcParametrosSistema->setCurrentIndex(1);
        kdv::test::foto(*w, QStringLiteral("cadcli_viagem"));
        w->PCCliente->setCurrentIndex(3);
        kdv::test::foto(*w, QStringLiteral("cadcli_alertas"));
        for (int i = 4; i < w->PCCliente->count(); ++i) {
            w->PCCliente->setCurrentIndex(i);
            kdv::test::foto(*w, QStringLiteral("cadcli_aba%1").arg(i));
        }
        // Customer 130 covers the other kind: a person with a CPF, shown under the shorter mask,
        // and without a contract.
        auto* pf = abre(20, 130);
        QCOMPARE(pf->dfCNPJ->displayText(), QStringLiteral("321.654.987-91"));
        QCOMPARE(pf->rgContrato->title(), QStringLiteral("Nenhum Contrato"));
        kdv::test::foto(*pf, QStringLiteral("cadcli_pf"));
    }
};

// The test drives real widgets, so main() has to create an application object before any test
// function runs.
QTEST_MAIN(TestCadCli)
#include "tst_cadcli.moc"
