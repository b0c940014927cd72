// The commands on the targets of a trip's on-board unit (record, boarding notice, transmit,
// remove) and the files for the tracking providers, from the trip consultation's pages;
// offscreen on the embedded engine, rights loaded.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "core/lib/AppIdentity.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/RadioGroup.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/Varreduras.h"
#include "tests/support/WrittenRows.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/UViagCons.h"

namespace kdv::trips {
void registraJanelas();
}

using namespace kdv;
using test::ViagensFixture;
using ui::MsgButton;

namespace {

constexpr int kAutoSat = 38315;

// The command queue's row whole, the external code read as "cod" when one was drawn.
constexpr test::RowKind kFila{
    "CMDVEIC",
    "cdVeic, CdOp, flsituacao, dsComando, dsComandoBin, dtComando, dtEnvio, dtIncl, dtAlter, "
    "flConfirma, cdmonit, cdviag, CASE WHEN idExterno > 0 THEN 'cod' END, nrPlacaVeic, "
    "cdEmpRastrea, cdEndRastr, nrNivelOBC, cdComando, flTipoCmd, nrMacro, nrVersao",
    "cdCmdVeic"};
constexpr int kOmnilink = 37206;
constexpr int kSascar = 164048;

const QString kSoNovas = QStringLiteral(
    "Só é permitido Associar/Transmitir/Excluir alvos de Viagens Novas ou Em Andamento.");
const QString kSemCodigo = QStringLiteral(
    "Não foi possível gerar o código de controle externo. \rComando não foi enviado. Por favor, "
    "tente enviar novamente.");

// Trip 5 of the company on route 1 ("Rota Sul"), in progress, tractor ABC1D23 with unit 555,
// planned to start on 10/03/2026 08:30; support point 11 POSTO A is its own.
void preparaBase(ViagensFixture& f, int empresa, int capacidade = 30) {
    f.db.exec("INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra) VALUES (1, 'REGRA UM')");
    f.insere("EmpRastreamento", {{"CdEmpRastrea", empresa}, {"vlInteligenciaEmb", capacidade}});
    f.db.exec("UPDATE rota SET dsRota = 'Rota Sul' WHERE cdRota = 1");
    f.db.exec(
        "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdcid, vllat, vllong) VALUES (11, 'POSTO "
        "A', 1, -22.9, -47.25)");
    f.db.exec("INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES (5, 11, 1)");
    f.viagem(5, {{"cdGerRiscoCli", 1},
                 {"cdRota", 1},
                 {"cdEmpRastrea", empresa},
                 {"flSituacao", 1},
                 {"cdVeic", 4},
                 {"nrPlacaCavalo", "ABC1D23"},
                 {"cdEndRastr", "555"},
                 {"dtPrevIni", QDateTime(QDate(2026, 3, 10), QTime(8, 30))}});
}

// A document of trip 5, not collected.
void documento(ViagensFixture& f, int cdDoc, const QString& nome, const QVariant& lat = -23.25,
               const QVariantHash& extra = {}) {
    QVariantHash c{{"cdDoc", cdDoc},  {"nrDoc", QStringLiteral("NF%1").arg(cdDoc)},
                   {"dsNome", nome},  {"vlLat", lat},
                   {"vlLong", -46.5}, {"cdCid", 1},
                   {"flTpDoc", 3}};
    c.insert(extra);
    f.insere("DocsCliente", c);
    f.insere("DocsViagem", {{"cdDoc", cdDoc}, {"cdViag", 5}, {"flSituacao", 3}});
}

// A target already on the unit.
void aBordo(ViagensFixture& f, int cdApoio, int nrSeq, int estado = 2) {
    f.insere("AlvoEmbarcado", {{"cdViag", 5},
                               {"cdApoio", cdApoio},
                               {"NRSEQ", nrSeq},
                               {"flSituacao", estado},
                               {"vlLat", -22.9},
                               {"vlLong", -47.0}});
}

// The save dialog of a provider's file: its title and proposed name, in the program's folder,
// the text files of its kind first ("Arquivos texto (*.txt)"), then every file; asking before
// overwriting.
void confereDialogo(const ui::FileRequest& pedido, const QString& titulo, const QString& nome,
                    const QString& padrao) {
    QCOMPARE(pedido.title, titulo);
    QCOMPARE(pedido.fileName, nome);
    QCOMPARE(pedido.folder, QFileInfo(AppIdentity::instance().exePath()).absolutePath());
    QCOMPARE(pedido.filters.size(), 2);
    QCOMPARE(pedido.filters.first().description, "Arquivos texto (" + padrao + ")");
    QCOMPARE(pedido.filters.first().patterns, QStringList{padrao});
    QCOMPARE(pedido.filters.last().description, QStringLiteral("Todos os arquivos (*.*)"));
    QCOMPARE(pedido.filters.last().patterns, QStringList{"*.*"});
    QVERIFY(pedido.confirmOverwrite);
}

// The trip's consultation, on the targets page unless told.
std::unique_ptr<TfrmViagConsulta> abre(int cdMonit = 0, bool paginaAlvos = true) {
    ListaDireitosAcesso() = QStringList{"300010002"};
    std::unique_ptr<TfrmViagConsulta> w(forms::Forms::create<TfrmViagConsulta>(nullptr));
    w->CdViag = 5;
    w->CdMonit = cdMonit;
    w->CarregaViagem();
    if (paginaAlvos)
        w->PCAutEmbarque->setCurrentWidget(w->tsInteligEmbarcada);
    return w;
}

// A command button of the targets page pressed whatever its state; false when there is none.
bool clicaBotao(TfrmViagConsulta& w, const QString& nome) {
    auto* b = w.findChild<QPushButton*>(nome);
    if (!b)
        return false;
    b->setEnabled(true);
    b->click();
    return true;
}

QStringList alvos(const ViagensFixture& f) {
    return f.linhas(
        "SELECT NRSEQ, ISNULL(cdApoio, cdDoc), flSituacao FROM AlvoEmbarcado ORDER BY NRSEQ");
}

QString flAlvos(const ViagensFixture& f) {
    // COALESCE: ISNULL would cut the marker to the column's one character
    return f.db.value("SELECT COALESCE(flAlvos, 'nulo') FROM VIAGEM WHERE cdViag = 5").toString();
}

QByteArray conteudo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(não há)");
}

}  // namespace

class TestComandosAlvos : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ListaDireitosAcesso().clear();
        trips::registraJanelas();
    }
    void cleanup() { ListaDireitosAcesso().clear(); }

    // Capacity 10 with sequence 8 on board: of three new targets two are written (9, 10), the
    // capacity warning ends the action and the trip's targets state stays.
    void capacityWalk() {
        ViagensFixture f;
        preparaBase(f, kAutoSat, 10);
        aBordo(f, 11, 8);
        documento(f, 21, "LOJA A");
        documento(f, 22, "LOJA B");
        documento(f, 23, "LOJA C");
        auto w = abre();
        QVERIFY(w->btnAvisoEmb->isEnabled());
        w->btnAvisoEmb->click();
        QCOMPARE(f.caixas.texts(),
                 (QStringList{"Não foi possível selecionar ponto, pois o mesmo ultrapassa o nro. "
                              "máximo de seleção.",
                              "O número de pontos embarcados superou a quantidade máxima de 10 "
                              "para esta tecnologia."}));
        QCOMPARE(f.caixas.shown().last().caption, QStringLiteral("Aviso!"));
        QCOMPARE(alvos(f), (QStringList{"8|11|2", "9|21|0", "10|22|0"}));
        QCOMPARE(flAlvos(f), QStringLiteral("nulo"));
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 0);
    }

    // A target with latitude 0 takes its sequence and is not written; the others are, the trip's
    // state becomes 1 and the boarding notice is queued with the route's name in capitals.
    void boardingNotice() {
        ViagensFixture f;
        preparaBase(f, kAutoSat);
        documento(f, 21, "LOJA A ZERO", 0.0);
        documento(f, 22, QString::fromUtf8("LOJA D'ÁGUA"), -23.25,
                  {{"dsBairro", QString::fromUtf8("d'Água")},
                   {"dsRua", QString::fromUtf8("RUA DA SÃO JOÃO, 5")},
                   {"nrRua", "12"},
                   {"nrCEP", "13010000"}});
        auto w = abre(9);
        f.caixas.answer(MsgButton::Ok,
                        "Existem alvos com Latitude e/ou Longitude inválidos. "
                        "Alvos inválidos não são enviados.");
        f.caixas.answer(MsgButton::Yes,
                        "Deseja receber o aviso de Latitude e/ou Longitude inválidos novamente?");
        w->btnAvisoEmb->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.shown().size(), 2);
        QVERIFY(w->AvisaCoordInvalida);
        // POSTO A (1) and LOJA A ZERO (2) come before it in the list
        QCOMPARE(alvos(f), (QStringList{"1|11|0", "3|22|0"}));
        QCOMPARE(f.linhas("SELECT dsNome, dsBairro, dsRua, nrRua, nrCEP, vlLat, vlLong, flOrigem, "
                          "cdTpAlvo, CdOp, cdViag, CASE WHEN dtIncl IS NULL THEN 'sem' ELSE 'com' "
                          "END FROM AlvoEmbarcado WHERE cdDoc = 22"),
                 QStringList{QString("22 - LOJA D AGUA").leftJustified(50) +
                             QString::fromUtf8("|d'Água|RUA DA SAO JOAO  5|12|13010000|-23.25|"
                                               "-46.5|2|3|7|5|com")});
        QCOMPARE(flAlvos(f), QStringLiteral("1"));
        KDV_COMPARE_ROWS(kFila, test::readRows(f.db, kFila),
                         QStringList{"4|7|0|CADASTRA AVISO DE EMBARQUE|5;ABC1D23;ROTA SUL;9;"
                                     "10/03/2026 08:30:00;5;0;3;0|agora|agora|agora|agora|0|9|5|"
                                     "cod|ABC1D23|38315|555|~|364|3|~|~"});
    }

    // Both answers of the question after the invalid-coordinates warning: Yes keeps the warning
    // on, No turns it off; either way the notice goes with the valid target.
    void invalidCoordinatesQuestion() {
        std::unique_ptr<ViagensFixture> f;
        std::unique_ptr<TfrmViagConsulta> w;
        const auto enviado = [&](bool avisa) {
            QCOMPARE(w->AvisaCoordInvalida, avisa);
            QCOMPARE(alvos(*f), (QStringList{"1|11|0", "3|22|0"}));
            QCOMPARE(f->db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 1);
            QCOMPARE(f->caixas.unexpected(), QStringList());
        };
        test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Deseja receber o aviso de Latitude e/ou Longitude "
                                              "inválidos novamente?"),
                       .caption = QStringLiteral("Confirmação"),
                       .buttons = MsgButton::Yes | MsgButton::No},
             .prepara =
                 [&] {
                     w.reset();
                     f.reset();
                     f = std::make_unique<ViagensFixture>();
                     preparaBase(*f, kAutoSat);
                     documento(*f, 21, "LOJA A ZERO", 0.0);
                     documento(*f, 22, "LOJA B");
                     w = abre(9);
                     QVERIFY(w->AvisaCoordInvalida);
                     f->caixas.answer(MsgButton::Ok,
                                      "Existem alvos com Latitude e/ou Longitude inválidos. "
                                      "Alvos inválidos não são enviados.");
                 },
             .passo = [&] { w->btnAvisoEmb->click(); }},
            {{MsgButton::Yes, [&] { enviado(true); }}, {MsgButton::No, [&] { enviado(false); }}});
    }

    // Writing fails on the second new target: every target of the trip goes, the one already on
    // the unit too, so that the operator starts over; the message names the error.
    void failingRecording() {
        ViagensFixture f;
        preparaBase(f, kAutoSat);
        aBordo(f, 11, 1);
        documento(f, 21, "LOJA A");
        documento(f, 22, "LOJA B");
        QCOMPARE(f.db.execNative("CREATE TRIGGER falha BEFORE INSERT ON AlvoEmbarcado WHEN "
                                 "NEW.cdDoc = 22 BEGIN SELECT RAISE(ABORT, 'alvo recusado'); END"),
                 QString());
        auto w = abre();
        w->btnAvisoEmb->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Erro!"));
        QVERIFY2(f.caixas.texts().first().startsWith(
                     "Ocorreu um erro ao tentar associar os Alvos, tente novamente. "),
                 qPrintable(f.caixas.texts().first()));
        QVERIFY(f.caixas.texts().first().contains("alvo recusado"));
        QCOMPARE(alvos(f), QStringList());
        QCOMPARE(flAlvos(f), QStringLiteral("nulo"));
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 0);
    }

    // "Excluir" of either company on a finished trip is refused and removes nothing; on a trip
    // in progress it removes every target and clears the trip's state (Omnilink back on the
    // whole list first).
    void remove_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("situacao");
        QTest::newRow("AutoSat finished") << kAutoSat << 2;
        QTest::newRow("Omnilink finished") << kOmnilink << 2;
        QTest::newRow("AutoSat in progress") << kAutoSat << 1;
        QTest::newRow("Omnilink in progress") << kOmnilink << 1;
    }
    void remove() {
        QFETCH(int, empresa);
        QFETCH(int, situacao);
        ViagensFixture f;
        preparaBase(f, empresa);
        documento(f, 21, "LOJA A");
        aBordo(f, 11, 1, 4);
        f.insere("AlvoEmbarcado", {{"cdViag", 5}, {"cdDoc", 21}, {"NRSEQ", 2}, {"flSituacao", 4}});
        f.db.exec("UPDATE VIAGEM SET flAlvos = '4', flSituacao = :S WHERE cdViag = 5",
                  {{"S", situacao}});
        auto w = abre();
        QPushButton* excluir = empresa == kAutoSat ? w->btnExcluirAutoSat : w->btnAssocRotaG;
        if (empresa == kOmnilink)
            w->rgVisualizar->item(1)->click();
        QVERIFY(excluir->isEnabled());
        f.caixas.clear();
        excluir->click();
        if (situacao == 2) {
            QCOMPARE(f.caixas.texts(), QStringList{kSoNovas});
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Aviso!"));
            QCOMPARE(alvos(f).size(), 2);
            QCOMPARE(flAlvos(f), QStringLiteral("4"));
        } else {
            QCOMPARE(f.caixas.texts(), QStringList{"Os alvos da viagem nº.5 foram removidos."});
            QVERIFY(alvos(f).isEmpty());
            QCOMPARE(flAlvos(f), QStringLiteral("nulo"));
        }
        QCOMPARE(w->rgVisualizar->itemIndex(), 0);
    }

    // The removal is one write: when clearing the trip's state fails, its targets stay too.
    void failingRemoval() {
        ViagensFixture f;
        preparaBase(f, kAutoSat);
        aBordo(f, 11, 1, 4);
        f.db.exec("UPDATE VIAGEM SET flAlvos = '4', flSituacao = 1 WHERE cdViag = 5");
        QCOMPARE(f.db.execNative("CREATE TRIGGER falha BEFORE UPDATE OF flAlvos ON VIAGEM BEGIN "
                                 "SELECT RAISE(ABORT, 'viagem travada'); END"),
                 QString());
        auto w = abre();
        f.caixas.clear();
        w->btnExcluirAutoSat->click();
        QVERIFY(!f.caixas.texts().contains("Os alvos da viagem nº.5 foram removidos."));
        QCOMPARE(alvos(f).size(), 1);
        QCOMPARE(flAlvos(f), QStringLiteral("4"));
    }

    // "Transmitir" queues the unit's command, then records the new targets as being transmitted;
    // without a target recorded it does nothing and says nothing.
    void transmit_data() {
        QTest::addColumn<bool>("comAlvos");
        QTest::newRow("targets recorded") << true;
        QTest::newRow("no target") << false;
    }
    void transmit() {
        QFETCH(bool, comAlvos);
        ViagensFixture f;
        preparaBase(f, kAutoSat);
        documento(f, 21, "LOJA A");
        if (comAlvos)
            aBordo(f, 11, 1);
        f.db.exec("UPDATE VIAGEM SET flAlvos = '2' WHERE cdViag = 5");
        auto w = abre(9);
        QVERIFY(w->btnTransAlvoAutoSat->isEnabled());
        f.caixas.clear();
        w->btnTransAlvoAutoSat->click();
        QCOMPARE(f.caixas.texts(), QStringList());
        const QStringList comando = test::readRows(f.db, kFila);
        if (!comAlvos) {
            QCOMPARE(comando, QStringList());
            QCOMPARE(alvos(f), QStringList());
            QCOMPARE(flAlvos(f), QStringLiteral("2"));
            return;
        }
        KDV_COMPARE_ROWS(kFila, comando,
                         // Through the shared writer: the vehicle by the plate (none has it
                         // here), the binary text as given (empty).
                         QStringList{"~|7|0|TRANSMITE ALVOS DE EMBARQUE||agora|agora|agora|agora|"
                                     "0|9|5|cod|ABC1D23|38315|555|~|10001|3|~|~"});
        QCOMPARE(alvos(f), (QStringList{"1|11|2", "2|21|0"}));
        QCOMPARE(flAlvos(f), QStringLiteral("3"));
    }

    // Without an external control code no command goes on: nothing written, nothing removed.
    void noControlCode_data() {
        QTest::addColumn<QString>("botao");
        QTest::newRow("notice") << "btnAvisoEmb";
        QTest::newRow("transmit") << "btnTransAlvoAutoSat";
        QTest::newRow("remove") << "btnExcluirAutoSat";
    }
    void noControlCode() {
        QFETCH(QString, botao);
        ViagensFixture f;
        preparaBase(f, kAutoSat);
        documento(f, 21, "LOJA A");
        aBordo(f, 11, 1);
        auto w = abre(9);
        const test::ScriptedKeys semCodigo(0);
        f.caixas.clear();
        QVERIFY(clicaBotao(*w, botao));
        QCOMPARE(f.caixas.texts(), QStringList{kSemCodigo});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção!"));
        QCOMPARE(alvos(f), QStringList{"1|11|2"});
        QCOMPARE(flAlvos(f), QStringLiteral("nulo"));
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 0);
    }

    // An empty list: nothing to record.
    void emptyList() {
        ViagensFixture f;
        preparaBase(f, kAutoSat);
        f.db.exec("DELETE FROM PontosApoioViagem");
        auto w = abre();
        f.caixas.clear();
        w->btnAvisoEmb->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Não há itens a consolidar!"});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção!"));
    }

    // Two neighbouring checks of a command failing at once: the earlier one speaks, and nothing
    // is written or removed.
    void checksInOrder_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<bool>("vazia");
        QTest::addColumn<bool>("semCodigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("caption");
        const QString vazia = QStringLiteral("Não há itens a consolidar!");
        QTest::newRow("remove: finished, empty list")
            << "btnExcluirAutoSat" << 2 << true << false << kSoNovas << "Aviso!";
        QTest::newRow("notice: finished, empty list")
            << "btnAvisoEmb" << 2 << true << false << kSoNovas << "Aviso!";
        QTest::newRow("remove: finished, no control code")
            << "btnExcluirAutoSat" << 2 << false << true << kSoNovas << "Aviso!";
        QTest::newRow("notice: empty list, no control code")
            << "btnAvisoEmb" << 1 << true << true << vazia << "Atenção!";
        QTest::newRow("remove: empty list, no control code")
            << "btnExcluirAutoSat" << 1 << true << true << vazia << "Atenção!";
    }
    void checksInOrder() {
        QFETCH(QString, botao);
        QFETCH(int, situacao);
        QFETCH(bool, vazia);
        QFETCH(bool, semCodigo);
        QFETCH(QString, mensagem);
        QFETCH(QString, caption);
        ViagensFixture f;
        preparaBase(f, kAutoSat);
        aBordo(f, 12, 1);
        if (vazia)
            f.db.exec("DELETE FROM PontosApoioViagem");
        f.db.exec("UPDATE VIAGEM SET flAlvos = '2', flSituacao = :S WHERE cdViag = 5",
                  {{"S", situacao}});
        auto w = abre(9);
        QCOMPARE(w->qryAlvos->isEmpty(), vazia);
        std::optional<test::ScriptedKeys> chaves;
        if (semCodigo)
            chaves.emplace(0);
        f.caixas.clear();
        QVERIFY(clicaBotao(*w, botao));
        QCOMPARE(f.caixas.texts(), QStringList{mensagem});
        QCOMPARE(f.caixas.shown().first().caption, caption);
        QCOMPARE(alvos(f), QStringList{"1|12|2"});
        QCOMPARE(flAlvos(f), QStringLiteral("2"));
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 0);
    }

    // The support points for Omnilink: the save dialog as the provider's files have it, one line
    // per point (a repeated coordinate once), the closing message; a cancelled dialog writes
    // nothing.
    void supportPointsFile_data() {
        QTest::addColumn<bool>("salva");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    void supportPointsFile() {
        QFETCH(bool, salva);
        ViagensFixture f;
        preparaBase(f, kAutoSat);
        f.db.exec(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdcid, vllat, vllong, dsrua, nrnum, "
            "nrcep) VALUES (12, 'POSTO IGUAL', 1, -22.9, -47.25, 'RUA', '1234567', '1234567'), "
            "(13, 'POSTO SÃO', 2, -5.25, -23.5, NULL, '12', NULL)");
        f.db.exec(
            "INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES (5, 12, 2), (5, 13, "
            "3)");
        auto w = abre();
        w->PCAutEmbarque->setCurrentWidget(w->tsPontosApoio);
        QVERIFY(w->btnExpOmnilink->isEnabled());
        QVERIFY(w->btnExportarPtoApoio->isEnabled());
        test::ScriptedFileChooser arquivos;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath("pontos.txt");
        arquivos.answer(salva ? arquivo : QString());
        f.caixas.clear();
        w->btnExpOmnilink->click();
        QCOMPARE(arquivos.requests().size(), 1);
        const ui::FileRequest& pedido = arquivos.requests().first();
        confereDialogo(pedido, "Exportação pontos de apoio da viagem", "PontosApoio_AE5.txt",
                       "*.txt");
        if (!salva) {
            QCOMPARE(f.caixas.texts(),
                     QStringList{"Atenção! Arquivo de Pontos de Apoio não foi gerado."});
            QVERIFY(!QFile::exists(arquivo));
            return;
        }
        QCOMPARE(
            f.caixas.texts(),
            QStringList{"Arquivo de Pontos de Apoio gerado com sucesso em: \"" + arquivo + "\""});
        const QList<QByteArray> linhas = conteudo(arquivo).split('\n');
        QCOMPARE(linhas.size(), 3);  // two lines and the end after the last
        QCOMPARE(linhas.at(0).size(), 322);
        QVERIFY(linhas.at(0).endsWith("000000\r"));
        QVERIFY(linhas.at(1).contains("POSTO S\xC3O "));
        QVERIFY(linhas.at(1).contains("-5,25000000000-23,5000000000"));
        QVERIFY(linhas.at(1).contains("    12"));
        QVERIFY(linhas.at(1).contains("00000-000"));
    }

    // Asked for before the targets page was ever shown, the targets file reads the list first.
    void targetsFileReadsTheListFirst() {
        ViagensFixture f;
        preparaBase(f, kOmnilink);
        documento(f, 21, "LOJA A", -23.5);
        auto w = abre(0, false);
        QVERIFY(!w->qryAlvos->isActive());
        test::ScriptedFileChooser arquivos;
        QTemporaryDir pasta;
        arquivos.answer(pasta.filePath("alvos.txt"));
        w->btnExportaAlvosOmnClick();
        QCOMPARE(arquivos.requests().size(), 1);
        QCOMPARE(conteudo(pasta.filePath("alvos.txt")).count('\n'), 2);
    }

    // The targets for Omnilink, from its sub-page: 299 characters a line.
    void targetsFile() {
        ViagensFixture f;
        preparaBase(f, kOmnilink);
        documento(f, 21, "LOJA A", -23.5, {{"nrRua", "1234567"}, {"nrCEP", "1234567"}});
        auto w = abre();
        test::ScriptedFileChooser arquivos;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath("alvos.txt");
        arquivos.answer(arquivo);
        f.caixas.clear();
        w->btnExportaAlvosOmn->click();
        QCOMPARE(arquivos.requests().size(), 1);
        const ui::FileRequest& pedido = arquivos.requests().first();
        confereDialogo(pedido, "Exportação alvos da viagem", "Alvos_Da_AE5.txt", "*.txt");
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Arquivo de Alvos gerado com sucesso em: \"" + arquivo + "\""});
        const QList<QByteArray> linhas = conteudo(arquivo).split('\n');
        QCOMPARE(linhas.size(), 3);
        QCOMPARE(linhas.at(0).size(), 300);
        QCOMPARE(linhas.at(1).size(), 300);
        QVERIFY(linhas.at(1).contains("-23,5000000000-46,5000000000"));
        QCOMPARE(linhas.at(1).mid(188, 6), QByteArray("123456"));
        QVERIFY(linhas.at(1).contains("01234-567"));
        // cancelled
        arquivos.answer(QString());
        f.caixas.clear();
        w->btnExportaAlvosOmn->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Atenção! Arquivo alvos não foi gerado."});
    }

    // The Sascar targets from its sub-page: one line per recipient, in Windows-1252; a trip of
    // another company writes nothing.
    void sascarFile() {
        ViagensFixture f;
        preparaBase(f, kSascar);
        documento(f, 21, QString::fromUtf8("LOJA A SÃO"), -23.5, {{"cdpfj", 1}, {"vlRaio", 250}});
        documento(f, 22, "LOJA B", -23.5, {{"cdpfj", 1}});
        auto w = abre();
        QCOMPARE(w->qryAlvos->rowCount(), 3);
        w->qryAlvos->last();
        // a document added meanwhile: not in the file, listed once the list is read again
        documento(f, 23, "LOJA C", -23.5, {{"cdpfj", 2}});
        test::ScriptedFileChooser arquivos;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath("sascar.csv");
        arquivos.answer(arquivo);
        f.caixas.clear();
        w->btnExpAlvoSascar->click();
        QCOMPARE(w->qryAlvos->rowCount(), 4);
        QCOMPARE(w->qryAlvos->recNo(), 1);
        QCOMPARE(arquivos.requests().size(), 1);
        const ui::FileRequest& pedido = arquivos.requests().first();
        confereDialogo(pedido, "Exportação de Alvos Sascar", "Exporta_Alvos_Sascar5.csv", "*.csv");
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Arquivo de Alvos gerado com sucesso em: \"" + arquivo + "\""});
        QCOMPARE(conteudo(arquivo),
                 QByteArray("\"POSTO A\";\"POSTO A\";-22,9;-47,25;400\r\n"
                            "\"LOJA A S\xC3O\";\"LOJA A S\xC3O\";-23,5;-46,5;250\r\n"));
    }

    void sascarOtherCompany() {
        ViagensFixture f;
        preparaBase(f, kAutoSat);
        auto w = abre();
        test::ScriptedFileChooser arquivos;
        w->btnExpAlvoSascarClick();
        QVERIFY(arquivos.requests().isEmpty());
    }

    // The operator's view of both pages: the company's commands and the export buttons are there
    // and usable; the pictures are left in the temporary folder for a look.
    void operatorLook() {
        ViagensFixture f;
        preparaBase(f, kOmnilink);
        documento(f, 21, "LOJA A");
        auto w = abre();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        for (QPushButton* b : {w->btnAssocRotaG, w->btnExportaAlvosOmn})
            QVERIFY(b->isVisible() && b->isEnabled());
        w->grab().save(QDir::temp().filePath("kdv_alvos_omnilink.png"));
        w->PCAutEmbarque->setCurrentWidget(w->tsPontosApoio);
        for (QPushButton* b : {w->btnExpOmnilink, w->btnExportarPtoApoio})
            QVERIFY(b->isVisible() && b->isEnabled());
        QCoreApplication::processEvents();
        w->grab().save(QDir::temp().filePath("kdv_pontos_apoio.png"));
    }

    // The support-point grid as a spreadsheet.
    void supportPointsSpreadsheet() {
        ViagensFixture f;
        preparaBase(f, kAutoSat);
        auto w = abre();
        w->PCAutEmbarque->setCurrentWidget(w->tsPontosApoio);
        test::ScriptedFileChooser arquivos;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath("pontos.xlsx");
        arquivos.answer(arquivo);
        f.caixas.clear();
        w->btnExportarPtoApoio->click();
        QCOMPARE(arquivos.requests().first().defaultSuffix, QStringLiteral("xlsx"));
        QVERIFY(conteudo(arquivo).startsWith("PK"));
        QCOMPARE(f.caixas.texts(), QStringList());
    }
};

QTEST_MAIN(TestComandosAlvos)
#include "tst_comandosalvos.moc"
