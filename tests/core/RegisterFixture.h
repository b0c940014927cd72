#pragma once
// Test base for the register windows: a fresh installation whose database "db" holds TESTE (three
// rows) and LOG_TARV, operator 7 logged in, scripted boxes and an MDI area to open windows in.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>

class QLineEdit;
class QMdiArea;
class QPushButton;
class QWidget;

namespace kdv::db {
class Connection;
}

namespace kdv::controls {
class DBEdit;
class TvrDBEdit;
}  // namespace kdv::controls

namespace kdv::data {
class DataSet;
}

namespace kdv::test {

class TempInstallation;
class ScriptedMessages;

class RegisterFixture : public QObject {
protected:
    RegisterFixture();
    ~RegisterFixture() override;

    // TESTE is CDTESTE, NOME and then auditColumns (their SQL declarations).
    void setUp(const QString& auditColumns);
    void tearDown();

    static db::Connection& db();
    static QList<QVariantList> rows(const QString& sql);
    static void settle();
    static void type(QLineEdit* edit, const QString& text);
    static void erase(QLineEdit* edit);  // as the operator empties it
    // The columns of a save's checks: a new record or not, the code typed (when not empty), the
    // required name (null: untouched; empty: erased), the one box expected (a question is
    // answered Yes), then "records" in TESTE and the name "stored" for record 1 afterwards.
    static void saveCheckColumns();
    // Enters the current row's case and clicks "Salvar", the box scripted.
    void enterAndSave(QPushButton* pbNovo, QLineEdit* dfCodigo, QLineEdit* obrigatorio,
                      QPushButton* pbSalva);
    // Every box answered as scripted, and none left over.
    void checkBoxes();

    std::unique_ptr<TempInstallation> inst_;
    std::unique_ptr<QMdiArea> area_;
    std::unique_ptr<ScriptedMessages> boxes_;
};

// The code and name edits of a test register, in its Panel1 and bound to ds.
struct RegisterFields {
    controls::DBEdit* codigo;
    controls::DBEdit* nome;
};
RegisterFields addRegisterFields(QWidget* panel, data::DataSet* ds);

// A required edit over NOME below the register's fields, hinted "Nome|Nome do teste"; a save
// must refuse while it is empty.
controls::TvrDBEdit* addRequiredName(QWidget* panel, data::DataSet* ds);

// The name criterion of a test search, in its criteria panel.
QLineEdit* addNameCriterion(QWidget* criterios);

}  // namespace kdv::test
