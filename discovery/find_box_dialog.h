#pragma once

#include "gui/form_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

// Asks for the address of a box that a search cannot reach (behind a router, on a LAN without
// broadcasts). The addresses found this way before are offered in the list; "Find" hands the
// typed address on, once it is a dotted IPv4 address, and the dialog stays open, saying that it
// searches, until the box answered or the wait for it is over.
class FindBoxDialog final : public FormWindow {
    Q_OBJECT
  public:
    explicit FindBoxDialog(AppContext& context, QWidget* parent);

    // Shows the dialog with the remembered addresses offered, the latest typed in.
    void OpenWith(const std::vector<std::string>& rememberedAddresses);
    void FindBtnClick();
    // The box at the address answered: when the dialog searches for it, it closes.
    void AnsweredFrom(const std::string& address);
    // The wait for the address is over without an answer: when the dialog searches for it, it
    // says so, naming the address, and offers it again to be mended.
    void NoAnswerFrom(const std::string& address);

  signals:
    void findRequested(const std::string& address);

  protected:
    // Closing the dialog while it searches stops the search from being told about.
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showSearching(const std::optional<std::string>& address);

    QLabel* AddressLabel;
    QComboBox* AddressCombo;
    QPushButton* FindBtn;
    QPushButton* CancelBtn;
    // The address whose answer the dialog waits for.
    std::optional<std::string> m_searched;
};

} // namespace tessel
