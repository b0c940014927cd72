#pragma once
// A combo box that shows the rows of a list data set (its key field and its list field). Bound
// to a key field of another data set, a choice writes that field; unbound, the control holds
// its own key and a choice moves the list data set to the chosen row. Typing searches the list
// incrementally by the start of the shown text (case-sensitive).

#include <QComboBox>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <functional>

#include "platform/controls/FieldDataLink.h"
#include "platform/controls/LookupColumn.h"

namespace kdv::controls {

// Lays a combo box's drop-down out in columns under their titles, so that rows of one name are
// told apart (a carrier by its CNPJ, a city by its state). The combo's rows are the list's rows
// in order, each with its key as item data; the box keeps showing the column `shown`.
void setDropDownColumns(QComboBox* combo, const data::DataSet& list,
                        const QList<LookupColumn>& columns, int shown = 0);

class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void setDataSource(data::DataSet* dataSet, const QString& fieldName) {
        link_.setDataSource(dataSet, fieldName);
    }
    FieldDataLink& dataLink() { return link_; }
    void setListSource(data::DataSet* list, const QString& keyField, const QString& listField);
    // The shown text of each row made from the row (a calculated list field); without it, the
    // list field's text.
    void setListText(std::function<QString(const data::RecordView&)> text);
    // A drop-down of several columns (setDropDownColumns); the box shows the column `shown`.
    void setListColumns(const QList<LookupColumn>& columns, int shown = 0);

    // Without a data source the control is unbound and keeps its own key.
    bool isBound() const { return link_.dataSet() != nullptr; }
    QVariant keyValue() const;
    // Chooses the row with the key as the program's own choice: the list data set moves to it
    // when unbound, the field takes it when bound; no keyValueChanged. A key the list does not
    // hold empties the choice.
    void setKeyValue(const QVariant& key);
    QString displayText() const { return currentText(); }

    // The list drops down as soon as a typed text finds a row.
    void setDropDownOnTyping(bool on) { dropDownOnTyping_ = on; }
    // The key that empties the control (no key by default).
    void setClearKey(int key) { clearKey_ = key; }
    // The shown text taken whole: the next typed character starts a new search.
    void selectAllText() { searchText_.clear(); }

    void showPopup() override;
    void hidePopup() override;

signals:
    // The operator changed the key: a choice from the list, a search hit or the clear key.
    void keyValueChanged();
    // The dropped-down list closed (with or without a choice).
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadList();
    int rowOfKey(const QVariant& key) const;  // -1: absent or null
    void showField();
    void userChose(int index);
    // Makes the row the choice; false when the key did not change.
    bool choose(int index);
    void clearChoice();
    // Handles a key of the incremental search; false when the key is not one of its keys.
    bool searchKey(QKeyEvent* event);
    bool droppedDown() const;

    FieldDataLink link_;
    QPointer<data::DataSet> list_;
    QString keyField_;
    QString listField_;
    std::function<QString(const data::RecordView&)> listText_;
    QList<LookupColumn> listColumns_;
    int shownColumn_ = 0;
    QVariantList keys_;
    // The first row of each key while every key is a whole number or null (the usual codes):
    // the choice follows a moving data set without a pass over a long list.
    QHash<qlonglong, int> wholeKeys_;
    bool allWhole_ = true;
    QMetaObject::Connection listConnection_;
    QVariant ownKey_;          // the unbound key
    bool movingList_ = false;  // the control itself is moving the list data set
    QString searchText_;
    QDateTime lastSearchKey_;  // by the program's clock
    bool dropDownOnTyping_ = false;
    int clearKey_ = 0;
    bool dropDownMade_ = false;  // shown at least once
};

}  // namespace kdv::controls
