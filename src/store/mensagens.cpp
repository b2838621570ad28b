#include "store/mensagens.h"

#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "store/ambiente.h"
#include "store/avisosMudanca.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>

#include <optional>

namespace zovi {

namespace {
const QString TextoRecibo = "Deseja imprimir o recibo agora?";
constexpr int DeslocamentoVerticalTwips = 500;
std::function<void()> aposMensagem;

// The message table in memory, read whole when the program's database opens and again at the
// first lookup after the table or the connection changed. A read that fails keeps the texts of
// the last one: a failure report never needs the database it reports on.
class TextosMensagens final : public OuvinteMudancas {
public:
    TextosMensagens() : OuvinteMudancas(TabelasLidas{"CB_MENSAGENS"}) {}
    void Mudou(const Mudanca &) override { atuais = false; }

    void Le() {
        // With texts to serve, a database another program holds is not waited for.
        std::optional<SemEsperaPeloBanco> semEspera;
        if (!textos.isEmpty())
            semEspera.emplace();
        try {
            LeTabela();
        } catch (const ErroZovi &) {
            // The database does not read: the texts read last serve.
        }
    }

    // The text of the code, or none.
    std::optional<QString> Texto(const QString &codigo) {
        if (!atuais)
            Le();
        const auto texto = textos.constFind(codigo);
        return texto == textos.cend() ? std::nullopt : std::optional<QString>(*texto);
    }

private:
    void LeTabela() {
        QHash<QString, QString> lidos;
        PercorreConsulta("SELECT CO_MENSAGEM, No_Mensagem FROM CB_MENSAGENS ORDER BY rowid", {},
                         [&lidos](const LinhaConsulta &linha) {
                             const QString codigo = linha.Texto(0);
                             if (!lidos.contains(codigo)) // the first row of a code holds
                                 lidos.insert(codigo, linha.Texto(1));
                         });
        textos = std::move(lidos);
        atuais = true;
    }

    QHash<QString, QString> textos;
    bool atuais = false;
};

TextosMensagens Textos;

struct RegraErro {
    int estilo;
    bool devolveBotao; // else the result is No (7)
};

// The errors the reporter shows, with the style of their box.
std::optional<RegraErro> RegraDoErro(long numero) {
    switch (numero) {
    case 52:
    case 68:
    case 71:
    case 75:
        return RegraErro{Caixa::RepeteCancela | Caixa::Pergunta, true};
    case 57:
    case 61:
    case 64:
    case 70:
    case 1000:
        return RegraErro{Caixa::RepeteCancela | Caixa::Critico, true};
    case 55:
    case 482:
    case 3163:
    case 3260:
        return RegraErro{Caixa::Critico, false};
    case 62:
        return RegraErro{Caixa::Critico, true};
    default:
        return std::nullopt;
    }
}
} // namespace

void LeMensagens() {
    Textos.Le();
}

QString TextoMensagem(const QString &codigo) {
    if (const std::optional<QString> texto = Textos.Texto(codigo))
        return *texto;
    return "**** Mensagem não disponível **** \r\n Código: " + codigo;
}

QString MontaTextoMensagem(QString texto, const QVariant &p1, const QVariant &p2,
                           const QVariant &p3, const QVariant &p4) {
    const QVariant *parametros[] = {&p1, &p2, &p3, &p4};
    for (int i = 0; i < 4 && parametros[i]->isValid(); ++i)
        texto.replace(QString("#%1").arg(i + 1), parametros[i]->toString());
    texto.replace("##", "\r\n");
    return texto;
}

QString TextoForaDoLimite(const QString &linha) {
    // The text ends in " na L#1.".
    const QString texto = TextoMensagem("001450");
    return texto.left(texto.size() - 8) + (linha.isEmpty() ? "." : " na L" + linha + ".");
}

void DefineAposMensagem(std::function<void()> acao) {
    aposMensagem = std::move(acao);
}

int ExibeMensagem(const QString &codigo, int estilo, const QString &, const QVariant &p1,
                  const QVariant &p2, const QVariant &p3, const QVariant &p4, const QString &modo) {
    const QString texto = MontaTextoMensagem(TextoMensagem(codigo), p1, p2, p3, p4);
    MensagemAberta = true;
    int resultado = 0;
    if (ModoPrograma != ModoEdicao) {
        resultado = MostraCaixa(texto, estilo, TituloAplicacao);
    } else {
        HabilitaAmbiente(false);
        if (MensagemHabilitada)
            resultado = MostraCaixa(texto, estilo, TituloAplicacao);
        if (texto == TextoRecibo && resultado == Caixa::RespSim) {
            MostraCaixa("Impressão não disponível", Caixa::Ok, TituloAplicacao);
            resultado = Caixa::RespNao;
        }
        if (modo.isEmpty() || modo == "GRID") {
            HabilitaAmbiente(true);
            DevolveFocoPasta();
        }
    }
    MensagemAberta = false;
    if (aposMensagem)
        aposMensagem();
    return resultado;
}

int ExibeErro(long numero, const QString &descricao) {
    const auto regra = RegraDoErro(numero);
    if (!regra)
        return ErroNaoReportado;
    QString codigo = QString::number(numero + 990000).left(6);
    if (numero == 62) {
        codigo = "999993";
    } else if (numero == 70) {
        // Away from the diskette drives the message speaks of the folder, not the diskette.
        const QString atual = QDir::currentPath();
        const QChar unidade = atual.isEmpty() ? QChar() : atual[0];
        if (unidade != 'a' && unidade != 'b')
            codigo[2] = '1';
    }
    // The database's own text goes below the message that says it is in use.
    const int resposta =
        ExibeMensagem(codigo, regra->estilo, OperacaoCorrente + " - " + RotinaCorrente,
                      numero == Erro::BancoBloqueado ? QVariant(descricao) : QVariant());
    return regra->devolveBotao ? resposta : 7;
}

int ExibeErroOuTexto(long numero, const QString &descricao) {
    const int resposta = ExibeErro(numero, descricao);
    if (resposta == ErroNaoReportado)
        MostraCaixa(QString::number(numero) + " - " + descricao, Caixa::Critico, TituloAplicacao);
    return resposta;
}

bool PedeNovaTentativa(int resposta) {
    return resposta == Caixa::RespRepete || resposta == Caixa::RespSim;
}

bool ReportaEPedeNovaTentativa(const ErroZovi &erro) {
    PonteiroPadrao();
    return PedeNovaTentativa(ExibeErroOuTexto(erro.Numero, erro.Descricao));
}

bool ExibeEPedeNovaTentativa(const ErroZovi &erro) {
    return PedeNovaTentativa(ExibeErro(erro.Numero, erro.Descricao));
}

void TrataErroUmaVez(int &reportado, long numero, const QString &descricao) {
    if (reportado == 0) {
        reportado = -1; // True
        ExibeErro(numero, descricao);
    }
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

PosicaoTwips PosicaoCentralizada(int larguraTela, int alturaTela, int larguraForm, int alturaForm) {
    return {(larguraTela - larguraForm) / 2,
            (alturaTela - alturaForm) / 2 + DeslocamentoVerticalTwips};
}

} // namespace zovi
