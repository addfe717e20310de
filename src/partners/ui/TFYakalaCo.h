#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFYakalaCo;
}
class MainState;
class Prompt;
class YakalaCo;

// The deal site's code check and redemption on buttons, with their log, and the mobile
// operator's manual query. The operations themselves live in YakalaCo, which the sale uses
// too; the window is created once at start-up and shown modally.
class TFYakalaCo : public QDialog
{
    Q_OBJECT

public:
    // Reads the partner settings of the installation and owns the operations.
    explicit TFYakalaCo(MainState &state, QWidget *parent = nullptr);
    // Shows operations owned elsewhere.
    TFYakalaCo(YakalaCo &yakala, Prompt &prompt, QWidget *parent = nullptr);
    ~TFYakalaCo() override;

    YakalaCo &yakalaCo() { return m_yakala; }

private:
    TFYakalaCo(std::unique_ptr<YakalaCo> owned, YakalaCo *shown, Prompt &prompt, QWidget *parent);
    // Runs a button's step; an error it raises is shown and ends the step.
    template<typename Step>
    void calistir(Step step);
    void showLog();
    void yakala();
    void kontrol();
    void tamamla();
    void sorgula();

    std::unique_ptr<Ui::TFYakalaCo> m_ui;
    std::unique_ptr<YakalaCo> m_owned;
    YakalaCo &m_yakala;
    Prompt &m_prompt;
};
