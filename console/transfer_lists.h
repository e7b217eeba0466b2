#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace tessel {

// The design names of a transfer panel's controls.
struct TransferListNames {
    const char* availableCaption;
    const char* availableList;
    const char* addButton;
    const char* removeButton;
    const char* chosenCaption;
    const char* chosenList;
};

// Two lists side by side with "-->" and "<--" between them: what there is on the left, what is
// chosen of it on the right (the shared folders of the File Server page, an FTP account's folders
// on the Modify FTP page). Laid out from its parent's point (16, 24), the lists listHeight high.
class TransferLists final : public QWidget {
    Q_OBJECT
  public:
    TransferLists(QWidget* parent, const TransferListNames& names, const QString& availableCaption,
                  const QString& chosenCaption, int listHeight);

    QListWidget* available() const { return m_available; }
    QListWidget* chosen() const { return m_chosen; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }

  private:
    QListWidget* m_available;
    QListWidget* m_chosen;
    QPushButton* m_add;
    QPushButton* m_remove;
};

} // namespace tessel
