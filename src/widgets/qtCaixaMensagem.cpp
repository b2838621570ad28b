#include "widgets/qtCaixaMensagem.h"

#include "widgets/qtFormularios.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

namespace zovi {

namespace {
// Once a box has gone, and with it any run window that closed behind it, the window the user
// is left with (the modal one on top, else the box's owner) is the active one again: the next
// key reaches it even where the window manager activates nothing.
void DevolveTeclado(QWidget *dono) {
    QTimer::singleShot(0, qApp, [dono = QPointer<QWidget>(dono)] {
        QWidget *alvo = QApplication::activeModalWidget();
        if (!alvo && dono)
            alvo = dono->window();
        if (alvo && alvo->isVisible() && QApplication::activeWindow() != alvo)
            alvo->activateWindow();
    });
}
} // namespace

int QtCaixaMensagem::Mostra(const QString &texto, int estilo, const QString &titulo) {
    QWidget *dono = JanelaSobreposta();
    QMessageBox caixa(dono);
    MolduraDialogo(&caixa);
    caixa.setWindowTitle(titulo);
    // A carriage return alone also breaks the line, as the original boxes showed it.
    caixa.setText(QString(texto).replace("\r\n", "\n").replace('\r', '\n'));
    // What a box says can be copied (an address, a file name).
    caixa.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    switch (estilo & 0x70) {
    case Caixa::Critico:
        caixa.setIcon(QMessageBox::Critical);
        break;
    case Caixa::Pergunta:
        caixa.setIcon(QMessageBox::Question);
        break;
    case Caixa::Exclamacao:
        caixa.setIcon(QMessageBox::Warning);
        break;
    case Caixa::Informacao:
        caixa.setIcon(QMessageBox::Information);
        break;
    default:
        caixa.setIcon(QMessageBox::NoIcon);
    }

    struct Botao {
        QString rotulo;
        QMessageBox::ButtonRole papel;
        int resposta;
    };
    QList<Botao> botoes;
    switch (estilo & 7) {
    case Caixa::OkCancela:
        botoes = {{"OK", QMessageBox::AcceptRole, Caixa::RespOk},
                  {"&Cancelar", QMessageBox::RejectRole, Caixa::RespCancela}};
        break;
    case Caixa::SimNaoCancela:
        botoes = {{"&Sim", QMessageBox::YesRole, Caixa::RespSim},
                  {"&Não", QMessageBox::NoRole, Caixa::RespNao},
                  {"&Cancelar", QMessageBox::RejectRole, Caixa::RespCancela}};
        break;
    case Caixa::SimNao:
        botoes = {{"&Sim", QMessageBox::YesRole, Caixa::RespSim},
                  {"&Não", QMessageBox::NoRole, Caixa::RespNao}};
        break;
    case Caixa::RepeteCancela:
        botoes = {{"&Repetir", QMessageBox::AcceptRole, Caixa::RespRepete},
                  {"&Cancelar", QMessageBox::RejectRole, Caixa::RespCancela}};
        break;
    default:
        botoes = {{"OK", QMessageBox::AcceptRole, Caixa::RespOk}};
    }

    QList<QPushButton *> criados;
    for (const auto &b : botoes)
        criados.append(caixa.addButton(b.rotulo, b.papel));
    const int padrao = (estilo & Caixa::SegundoBotao) && criados.size() > 1 ? 1 : 0;
    caixa.setDefaultButton(criados[padrao]);
    caixa.setEscapeButton(criados.last());
    if (estilo & Caixa::ModalSistema)
        caixa.setWindowModality(Qt::ApplicationModal);
    // A short text still leaves room for the whole title: the box sizes itself to its layout.
    if (auto *grade = qobject_cast<QGridLayout *>(caixa.layout()))
        grade->addItem(new QSpacerItem(LarguraTitulo(titulo), 0, QSizePolicy::Minimum),
                       grade->rowCount(), 0, 1, grade->columnCount());
    caixa.exec();
    DevolveTeclado(dono);

    const int escolhido = criados.indexOf(qobject_cast<QPushButton *>(caixa.clickedButton()));
    return botoes[escolhido < 0 ? criados.size() - 1 : escolhido].resposta;
}

} // namespace zovi
