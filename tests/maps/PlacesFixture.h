#pragma once
// Test base for the windows of places: a fresh database with a few countries, states, cities
// and reference points, operator 7 logged in with the rights the test grants, scripted boxes
// and an MDI area in which the windows open by class name, as their openers make them.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <initializer_list>
#include <memory>
#include <utility>

class QComboBox;
class QListWidget;
class QLineEdit;
class QMdiArea;
class QWidget;
class TfrmCadBaseM1;

namespace kdv::forms {
class Form;
}

namespace kdv::test {

class FreshDatabase;
class ScriptedMessages;
class TempInstallation;

// The texts of a check list's ticked items, in the list's order.
QStringList marcados(const QListWidget* lista);

class PlacesFixture : public QObject {
protected:
    PlacesFixture();
    ~PlacesFixture() override;

    void setUp();
    void tearDown();

    // The window of that class, as an opener makes it: module code and, when given, FlModo "C"
    // with the key property set before Inicializa.
    forms::Form* open(const char* className, int codModulo, const char* keyProperty = nullptr,
                      int key = 0);
    template <class T>
    T* open(const char* className, int codModulo, const char* keyProperty = nullptr, int key = 0) {
        return qobject_cast<T*>(open(className, codModulo, keyProperty, key));
    }

    // The operator's rights list, exactly these codes.
    static void grant(const QStringList& codes);
    QList<QVariantList> rows(const QString& sql) const;
    void exec(const QString& sql) const;
    static void type(QLineEdit* edit, const QString& text);
    // What the operator types into a masked coordinate edit: the digits and the letter, the
    // mask skipping its literals. An empty text erases the edit.
    static void typeCoordinate(QLineEdit* edit, const QString& text);
    // The operator picks the item with that text.
    static void choose(QComboBox* combo, const QString& text);
    static void settle();
    // "1" for each widget shown, "0" for each hidden, in the order given.
    static QString shown(std::initializer_list<const QWidget*> widgets);
    // A register's rights at work: its buttons Salvar, Novo, Excluir and Pesquisar shown ("1")
    // or hidden ("0"), its print permission, and typing into `campo` either editing the row
    // (`coluna` then holds the typed text in capitals) or leaving `coluna` as `antes`.
    static void checkRights(TfrmCadBaseM1* w, const QString& mostrados, bool imprime,
                            QLineEdit* campo, const char* coluna, const QString& antes);
    // Every box answered as scripted, and none left over.
    void checkBoxes();
    // The rows of a box-edge table: columns "borda" (N, S, L east, O west) and "passo" (-1 a
    // millionth of a degree inside the edge, 0 on it, 1 outside), every edge with every step.
    static void linhasDeBorda();
    // The point on edge `borda` of the box of `km` around (lat, lon) (half side km x 1000 /
    // 105984 degrees), `passo` millionths of a degree beyond it; its other coordinate is the
    // centre's moved by `desvio` degrees. Latitude first.
    static std::pair<double, double> naBorda(double lat, double lon, double km, char borda,
                                             int passo, double desvio);
    // The active support point 'BORDA' (code 9, type 1) placed by naBorda around the city.
    void apoioNaBorda(int cdCid, double km, char borda, int passo, double desvio) const;

    std::unique_ptr<TempInstallation> inst_;
    std::unique_ptr<FreshDatabase> db_;
    std::unique_ptr<QMdiArea> area_;
    std::unique_ptr<ScriptedMessages> boxes_;
};

}  // namespace kdv::test
