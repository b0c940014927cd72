#pragma once
// A check list in a drop-down: every item carries a check box, several are ticked at once, and
// the closed box shows the ticked texts. A click on an item ticks or unticks it and leaves the
// list open, as does Space on the current item.

#include <QComboBox>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace kdv::controls {

class CheckComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CheckComboBox(QWidget* parent = nullptr);

    // An unticked item; data is what checkedData() answers for it.
    void addCheckItem(const QString& text, const QVariant& data = {});
    bool isChecked(int index) const;
    void setChecked(int index, bool on);
    void setAllChecked(bool on);
    int checkedCount() const;
    QStringList checkedTexts() const;
    QList<QVariant> checkedData() const;
    // The ticked texts joined by ", " (empty with none ticked).
    QString displayText() const;

signals:
    // An item was ticked or unticked, by the operator or by the code.
    void checkedChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle(int index);
};

}  // namespace kdv::controls
