#include "sheets/screens/windows/qtJanelaOpcoesFicha.h"

#include "sheets/screens/windows/qtGradeValores.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

namespace zovi {

namespace {

bool TeclaDeFuncao(const QKeyEvent *tecla) {
    return tecla->key() >= Qt::Key_F2 && tecla->key() <= Qt::Key_F12 &&
           !(tecla->key() == Qt::Key_F4 && (tecla->modifiers() & Qt::AltModifier));
}

} // namespace

JanelaOpcoesFicha::JanelaOpcoesFicha(const QString &nome, int colunas, int colunasValor,
                                     QWidget *pai)
    : JanelaGradeFicha(nome, colunas, colunasValor, false, pai) {
    grade->Valores()->installEventFilter(this);
    // The moves of the grid reach an option by its array's name and index.
    grade->focaControle = [this](const QString &nome, int indice) {
        for (QButtonGroup *grupo : grupos) {
            QAbstractButton *opcao = grupo->objectName() == nome ? grupo->button(indice) : nullptr;
            if (opcao && opcao->isVisible() && opcao->isEnabled()) {
                opcao->setFocus();
                grade->DefineMarcaCelula(false);
                return true;
            }
        }
        return false;
    };
}

QButtonGroup *JanelaOpcoesFicha::CriaOpcoes(const QString &nome,
                                            const QList<QPair<int, QString>> &opcoes,
                                            QBoxLayout *layout, QWidget *dono) {
    auto *grupo = new QButtonGroup(this);
    grupo->setObjectName(nome);
    for (const auto &[indice, texto] : opcoes) {
        auto *opcao = new QRadioButton(texto, dono);
        opcao->setObjectName(QString("%1%2").arg(nome).arg(indice));
        opcao->installEventFilter(this);
        grupo->addButton(opcao, indice);
        layout->addWidget(opcao);
    }
    connect(grupo, &QButtonGroup::idClicked, this,
            [this, grupo](int indice) { OpcaoClicada(grupo, indice); });
    grupos.append(grupo);
    return grupo;
}

void JanelaOpcoesFicha::Seleciona(QButtonGroup *grupo, const QString &escolha, int semEscolha) {
    bool ok = false;
    const int digito = escolha.trimmed().toInt(&ok);
    QAbstractButton *opcao = ok ? grupo->button(digito) : nullptr;
    if (!opcao && semEscolha >= 0)
        opcao = grupo->button(semEscolha);
    if (opcao) {
        opcao->setChecked(true);
        return;
    }
    // No choice: every option cleared.
    grupo->setExclusive(false);
    for (QAbstractButton *b : grupo->buttons())
        b->setChecked(false);
    grupo->setExclusive(true);
}

QRadioButton *JanelaOpcoesFicha::OpcaoSelecionada(QButtonGroup *grupo) {
    auto *marcada = qobject_cast<QRadioButton *>(grupo->checkedButton());
    return marcada ? marcada : qobject_cast<QRadioButton *>(grupo->buttons().value(0));
}

void JanelaOpcoesFicha::VoltaParaGrade(int coluna, int linha) {
    grade->Foca();
    grade->DefineColunaCorrente(coluna);
    grade->DefineLinhaCorrente(linha);
    grade->DefineMarcaCelula(true);
}

bool JanelaOpcoesFicha::event(QEvent *evento) {
    if (evento->type() == QEvent::WindowActivate && !MontagemOculta)
        Ativada();
    return JanelaGradeFicha::event(evento);
}

bool JanelaOpcoesFicha::eventFilter(QObject *objeto, QEvent *evento) {
    if (objeto == grade->Valores()) {
        if (evento->type() == QEvent::FocusIn && !VerificandoPendencias)
            GradeFocada();
        if (evento->type() == QEvent::KeyPress && filtraTeclasGrade) {
            auto *tecla = static_cast<QKeyEvent *>(evento);
            if (TeclaDeFuncao(tecla) ||
                (tecla->key() == Qt::Key_Insert && (tecla->modifiers() & Qt::ShiftModifier)))
                return true;
        }
        return JanelaGradeFicha::eventFilter(objeto, evento);
    }
    QButtonGroup *grupo = nullptr;
    for (QButtonGroup *g : grupos)
        if (auto *b = qobject_cast<QAbstractButton *>(objeto); b && g->buttons().contains(b))
            grupo = g;
    if (!grupo)
        return JanelaGradeFicha::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn && !VerificandoPendencias)
        grade->DefineMarcaCelula(false);
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (TeclaDeFuncao(tecla))
        return true;
    switch (tecla->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EnterNaOpcao(grupo);
        return true;
    default:
        return false;
    }
}

} // namespace zovi
