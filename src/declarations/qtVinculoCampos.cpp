#include "declarations/qtVinculoCampos.h"

#include "declarations/registroVinculado.h"
#include "platform/caixaMensagem.h"
#include "shell/estadoComandos.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/qtComboCodigos.h"
#include "store/qtFiltroTeclas.h"
#include "store/qtMascaras.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace zovi {

VinculoCampos::VinculoCampos(RegistroVinculado &registroVinculado, QObject *pai)
    : SaidaCampos(pai), registro(registroVinculado) {}

void VinculoCampos::Vincula(QLineEdit *campo, const QString &coluna) {
    ligacoes.append({campo, coluna});
    MostraCampo(ligacoes.last());
}

void VinculoCampos::Vincula(QComboBox *lista, const QString &coluna) {
    ligacoes.append({lista, coluna});
    MostraCampo(ligacoes.last());
}

void SaidaCampos::AoSair(QWidget *campo, std::function<bool()> passo) {
    passos.insert(campo, std::move(passo));
    campo->installEventFilter(this);
}

QString VinculoCampos::Texto(const QWidget *campo) {
    if (const auto *texto = qobject_cast<const QLineEdit *>(campo))
        return TextoSemMascara(texto);
    if (const auto *lista = qobject_cast<const QComboBox *>(campo))
        return CodigoCombo(lista);
    return {};
}

void VinculoCampos::MostraCampo(const Ligacao &ligacao) {
    if (!ligacao.campo)
        return;
    const QVariant valor = registro.Valor(ligacao.coluna);
    const QString texto = valor.isNull() ? QString() : valor.toString();
    if (Texto(ligacao.campo) == texto)
        return;
    const bool antes = mostrando;
    mostrando = true;
    if (auto *entrada = qobject_cast<QLineEdit *>(ligacao.campo.data()))
        entrada->setText(texto);
    else if (auto *lista = qobject_cast<QComboBox *>(ligacao.campo.data()))
        SelecionaCodigoCombo(lista, texto);
    mostrando = antes;
}

void VinculoCampos::Mostra() {
    for (const auto &ligacao : ligacoes)
        MostraCampo(ligacao);
}

void VinculoCampos::Mostra(QWidget *campo) {
    for (const auto &ligacao : ligacoes)
        if (ligacao.campo == campo)
            MostraCampo(ligacao);
}

void VinculoCampos::Coleta() {
    for (const auto &ligacao : ligacoes)
        if (ligacao.campo)
            registro.DefineValor(ligacao.coluna, Texto(ligacao.campo));
}

bool VinculoCampos::Confirma() {
    if (MensagemAberta)
        return false;
    Coleta();
    bool gravou = false;
    try {
        gravou = registro.Grava();
    } catch (const ErroZovi &erro) {
        RelataErro(erro);
    }
    Mostra();
    return gravou;
}

void VinculoCampos::RelataErro(const ErroZovi &erro) {
    MostraCaixa(QString::number(erro.Numero) + "\r\n" + erro.Descricao, Caixa::Critico,
                TituloAplicacao);
}

void ExecutaRelatandoErro(const std::function<void()> &acao) {
    try {
        acao();
    } catch (const ErroZovi &erro) {
        VinculoCampos::RelataErro(erro);
    }
}

bool SaidaCampos::Sai(QWidget *campo) {
    const auto passo = passos.constFind(campo);
    if (passo == passos.constEnd())
        return true;
    // While a step runs (it may show a box or move the focus) no other step starts.
    devolvendo = true;
    bool aceito = true;
    try {
        aceito = (*passo)();
    } catch (const ErroZovi &erro) {
        VinculoCampos::RelataErro(erro);
    }
    if (aceito) {
        if (recusado == campo)
            recusado = nullptr;
    } else {
        recusado = campo;
        // Not while the verification or the print of the sheet runs over the window.
        if (campo->isEnabled() && campo->isVisible() && !MensagemAberta && !MontagemOculta)
            campo->setFocus(Qt::OtherFocusReason);
    }
    devolvendo = false;
    return aceito;
}

bool SaidaCampos::LiberaFoco() {
    QWidget *foco = QApplication::focusWidget();
    if (recusado && foco == recusado)
        return false;
    if (foco && passos.contains(foco))
        return Sai(foco);
    return true;
}

bool SaidaCampos::eventFilter(QObject *objeto, QEvent *evento) {
    if (evento->type() != QEvent::FocusOut || suspensa || devolvendo || MensagemAberta)
        return false;
    // A box or a menu over the window takes the focus for a moment: the input is not left.
    const Qt::FocusReason razao = static_cast<QFocusEvent *>(evento)->reason();
    if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
        return false;
    auto *campo = qobject_cast<QWidget *>(objeto);
    if (campo && passos.contains(campo))
        Sai(campo);
    return false;
}

namespace {

// Two letters, typed in capitals whatever the keyboard gives.
class ValidadorSigla : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &texto, int &) const override {
        texto = texto.toUpper();
        for (QChar c : texto)
            if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
                return Invalid;
        return texto.size() <= 2 ? Acceptable : Invalid;
    }
};

class TeclasCadastro : public QObject {
public:
    TeclasCadastro(QObject *pai, RegrasCadastro regrasJanela)
        : QObject(pai), regras(std::move(regrasJanela)) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride &&
            tipo != QEvent::KeyRelease)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const Qt::KeyboardModifiers mods =
            tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const int k = tecla->key();
        const bool engolida = (k == Qt::Key_Insert && mods == Qt::ShiftModifier) ||
                              (k >= Qt::Key_F2 && k <= Qt::Key_F12 &&
                               !(k == Qt::Key_F4 && mods == Qt::AltModifier)) ||
                              k == Qt::Key_Menu;
        if (engolida) {
            evento->accept();
            return true;
        }
        if (tipo != QEvent::KeyPress)
            return false;
        if (k == Qt::Key_V && mods == Qt::ControlModifier && regras.aoColar) {
            regras.aoColar();
            return false;
        }
        if (regras.enterTab && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            if (auto *campo = qobject_cast<QWidget *>(objeto)) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(campo, &tab);
            }
            return true;
        }
        return false;
    }

private:
    RegrasCadastro regras;
};

} // namespace

void DefineCampoTexto(QLineEdit *campo, int tamanho) {
    campo->setMaxLength(tamanho);
}

void DefineCampoDigitos(QLineEdit *campo, int tamanho) {
    campo->setMaxLength(tamanho);
    campo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("[0-9]{0,%1}").arg(tamanho)), campo));
}

void DefineCampoMascara(QLineEdit *campo, const QString &mascara) {
    campo->setInputMask(mascara);
}

void DefineCampoSigla(QLineEdit *campo) {
    campo->setMaxLength(2);
    campo->setValidator(new ValidadorSigla(campo));
}

void InstalaTeclasCadastro(QWidget *janela, const QList<CampoFiltrado> &campos,
                           const RegrasCadastro &regras) {
    auto *teclas = new TeclasCadastro(janela, regras);
    for (const auto &c : campos) {
        if (!c.tipo.isEmpty())
            InstalaFiltroTeclas(c.campo, {c.tipo, c.separadores, false, false, false});
        // Installed last, so the window sees each key before the input's own filter.
        c.campo->installEventFilter(teclas);
    }
}

void VinculoCampos::Encerra(const std::function<void()> &consultaSaida,
                            const std::function<void()> &saida) {
    if (encerrado)
        return;
    Suspende(true);
    ExecutaRelatandoErro(consultaSaida);
    encerrado = true;
    ExecutaRelatandoErro(saida);
}

} // namespace zovi
