#include "delivery/restauracaoCopia.h"

#include "store/exclusaoDeclaracao.h"
#include "delivery/campoCopia.h"
#include "delivery/copiaSeguranca.h"
#include "platform/caixaMensagem.h"
#include "platform/progresso.h"
#include "store/estadoPrograma.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/marcadores.h"
#include "store/mensagens.h"
#include "store/tabelasDeclaracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cctype>

namespace zovi {

namespace {
constexpr int MarcaRecuperacao = OperacaoImportacao;
constexpr int TabelaDeclaracao = 1;
constexpr int UltimaTabelaSimples = 64;

void Passo(PassoRecuperacao passo) {
    if (AoPassoRecuperacao)
        AoPassoRecuperacao(passo);
}

void CedeVez() {
    QCoreApplication::processEvents();
}

enum class Leitura { Completa, Cancelada, Recusada };

// The reading of one file's lines into new rows, inside the caller's transaction.
class LeitorCopia {
public:
    LeitorCopia(qint64 substituida, Progresso *progresso)
        : substituida(substituida), progresso(progresso), tabelas(TabelasCopia()) {
        chavesPais.fill(-1);
    }

    Leitura Le(const QList<QByteArray> &linhas) {
        const qsizetype ultima = linhas.size() - 1; // the end line
        for (qsizetype i = 1; i < ultima; ++i) {
            CedeVez();
            if (RecuperacaoCancelada)
                return Leitura::Cancelada;
            if (!Grava(linhas[i]))
                return Leitura::Recusada;
            if (progresso) {
                const int n = linhas[i].left(2).toInt();
                progresso->DefineValor(n <= UltimaTabelaSimples ? n : 39 + int(5 * i / ultima));
            }
            Passo(PassoRecuperacao::LinhaGravada);
        }
        if (progresso)
            progresso->DefineValor(99);
        return nova > 0 ? Leitura::Completa : Leitura::Recusada;
    }

    qint64 nova = -1;

private:
    // One line as a new row; false when the line is not one the writer makes.
    bool Grava(const QByteArray &linha) {
        if (linha.size() < 2 || !std::isdigit(uchar(linha[0])) || !std::isdigit(uchar(linha[1])))
            return false;
        const int n = linha.left(2).toInt();
        if (n < PrimeiraTabelaDeclaracao || n > UltimaTabelaDeclaracao)
            return false;
        if ((n == TabelaDeclaracao) != (nova < 0)) // DECLARACAO first, and only once
            return false;
        const TabelaCopia &tabela = tabelas[n];
        if (linha.size() != tabela.largura)
            return false;
        const int pai = TabelaPaiCopia(n);
        if (pai != 0 && chavesPais[pai] < 0)
            return false;
        const QString chavePai = pai != 0 ? tabelas[pai].colunas.value(1).nome : QString();

        QStringList nomes;
        QVariantList valores;
        qsizetype pos = 2;
        for (int i = 0; i < tabela.colunas.size(); ++i) {
            const ColunaEsquema &c = tabela.colunas[i];
            const int largura = tabela.campos[i].largura;
            const auto valor =
                DecodificaCampoCopia(tabela.campos[i], QByteArrayView(linha).sliced(pos, largura));
            pos += largura;
            if (!valor)
                return false;
            if (c.contador)
                continue; // a new key from the database
            QVariant v = *valor;
            if (c.nome == "In_Declaracao")
                v = nova;
            else if (c.nome == "In_Operacao" && n == TabelaDeclaracao)
                v = MarcaRecuperacao;
            else if (c.nome == "In_Decla_Excluida" && n == TabelaDeclaracao)
                v = substituida;
            else if (pai != 0 && c.nome == chavePai)
                v = chavesPais[pai];
            else if (c.tipo == "Text" && v.toString().isEmpty())
                continue; // the column's default
            nomes.append(c.nome);
            valores.append(v);
        }
        const QString sql = "INSERT INTO " + tabela.nome + " (" + nomes.join(", ") + ") VALUES (" +
                            QStringList(nomes.size(), "?").join(", ") + ")";
        const qint64 chave = ExecutaInsercao(sql, valores);
        if (n == TabelaDeclaracao) {
            nova = chave;
            if (substituida > 0)
                MarcaDeclaracaoExistente(substituida, nova);
        } else if (n >= 65 && TabelaPaiCopia(n) == 0 && n < UltimaTabelaDeclaracao) {
            chavesPais[n] = chave;
        }
        return true;
    }

    qint64 substituida;
    Progresso *progresso;
    QList<TabelaCopia> tabelas;
    std::array<qint64, UltimaTabelaDeclaracao + 1> chavesPais{};
};

// A file larger than any backup is passed over, with its box, before it is read.
bool GrandeDemaisParaCopia(const QFile &arquivo) {
    if (arquivo.size() <= TamanhoMaximoCopia)
        return false;
    MensagemHabilitada = true;
    ExibeMensagem("001270", Caixa::Exclamacao, {}, QDir::toNativeSeparators(arquivo.fileName()),
                  QLocale(QLocale::Portuguese, QLocale::Brazil).toString(arquivo.size()));
    return true;
}

void MostraCancelamento() {
    MostraCaixa("Recuperação da cópia de segurança atual cancelada.", Caixa::Informacao,
                TituloAplicacao);
}

// An error that stopped a file: the file is left out; with more files to come the user
// chooses whether the run goes on.
void TrataErroRecuperacao(const QString &texto, int indice, int qtdEscolhidas) {
    if (indice + 1 >= qtdEscolhidas) {
        if (!texto.isEmpty())
            MostraCaixa(texto, Caixa::Critico, TituloAplicacao);
        return;
    }
    if (MostraCaixa(texto + "\n\nDeseja continuar com a recuperação da cópia de segurança?",
                    Caixa::SimNao + Caixa::Critico, TituloAplicacao) != Caixa::RespSim)
        SegurancaInterrompida = true;
}

bool MesmaDeclaracaoCorrente(const ItemListaCopia &item) {
    return RegDeclaracaoCopia.Nu_CNPJ.semBrancos() == item.cnpj &&
           RegDeclaracaoCopia.In_Situacao_Declaracao.semBrancos() == item.situacao &&
           RegDeclaracaoCopia.In_Retificadora.semBrancos() == item.retificadora;
}
} // namespace

bool ConfereCadeiaCopia(const QByteArray &conteudo) {
    if (conteudo.indexOf(FimArquivoCopia) != conteudo.size() - 1)
        return false;
    // The lines are walked in place: the file may be large, and is not copied.
    const QByteArray fim = QByteArray("\r\n") + LinhaFimCopia + FimArquivoCopia;
    if (conteudo.indexOf("\r\n") != TamanhoCabecalhoCopia ||
        !conteudo.startsWith(TagCabecalhoCopia) || !conteudo.endsWith(fim))
        return false;
    for (qsizetype inicio = TamanhoCabecalhoCopia + 2, cr = conteudo.indexOf("\r\n", inicio);
         cr >= 0; inicio = cr + 2, cr = conteudo.indexOf("\r\n", inicio))
        if (cr - inicio < 2)
            return false;
    static const QRegularExpression numero("^-?[0-9]+$");
    const QByteArray campo = conteudo.mid(InicioControleCopia, TamanhoCampoCopia).trimmed();
    if (!numero.match(QString::fromLatin1(campo)).hasMatch())
        return false;
    bool ok = false;
    const qint64 gravado = campo.toLongLong(&ok);
    if (!ok)
        return false;
    return gravado == ControleCopia(conteudo);
}

bool VerificaIntegridadeCopia(const QString &caminho) {
    QByteArray conteudo;
    return LeArquivoCopia(caminho, conteudo) && ConfereCadeiaCopia(conteudo);
}

bool LeArquivoCopia(const QString &caminho, QByteArray &conteudo) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        MostraCaixa("Erro ao tentar abrir a cópia de segurança " +
                        QDir::toNativeSeparators(caminho),
                    Caixa::Critico, TituloAplicacao);
        return false;
    }
    if (GrandeDemaisParaCopia(arquivo))
        return false;
    conteudo = arquivo.readAll();
    return arquivo.error() == QFileDevice::NoError;
}

QList<ItemListaCopia> MontaListaCopias(const QString &pasta) {
    static const QRegularExpression oitoDigitos("^[0-9]{8}$");
    QList<ItemListaCopia> itens;
    const QDir origem(pasta);
    for (const QString &sub : origem.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!oitoDigitos.match(sub).hasMatch())
            continue;
        const QDir dir(origem.filePath(sub));
        for (const QString &nome : dir.entryList(QDir::Files, QDir::Name)) {
            if (!NomeArquivoCopia(nome))
                continue;
            const QString caminho = dir.filePath(nome);
            QByteArray conteudo;
            if (!LeArquivoCopia(caminho, conteudo) || !ConfereCadeiaCopia(conteudo))
                continue;
            // The DECLARACAO line follows the header, whose end the check found at its width; a
            // file of the header and the end line alone has none.
            const qsizetype inicioSegunda = TamanhoCabecalhoCopia + 2;
            const qsizetype fimSegunda = conteudo.indexOf("\r\n", inicioSegunda);
            if (fimSegunda < 0)
                continue;
            const auto d = LeLinhaDeclaracaoCopia(
                QByteArrayView(conteudo).sliced(inicioSegunda, fimSegunda - inicioSegunda));
            if (!d)
                continue;
            const auto texto = [&](const char *coluna) { return d->value(coluna).toString(); };
            itens.append({texto("Nu_CNPJ"), texto("No_Nome_Empresarial"), texto("In_Retificadora"),
                          texto("In_Situacao_Declaracao"), texto("In_Evento"), texto("Da_Evento"),
                          caminho,
                          QString::fromLatin1(
                              conteudo.mid(InicioVersaoCopia, TamanhoCampoCopia).trimmed())});
        }
    }
    return itens;
}

void RecuperaCopiaSeguranca(const ItemListaCopia &item, int indice, int qtdEscolhidas,
                            Progresso *progresso) {
    RotinaCorrente = "(RecuperaCopiaSeguranca)";
    RecuperacaoCancelada = false;
    ErroSegurancaRepetir = 0;

    if (item.versao.trimmed() != VersaoBase.trimmed()) {
        MostraCaixa("A versão da base de dados gravada\né diferente da versão atual.\n\n"
                    "Recuperação da declaração atual cancelada!",
                    Caixa::Critico, TituloAplicacao);
        RecuperacaoCancelada = true;
        return;
    }

    qint64 substituida = 0;
    try {
        substituida = ValorUnico("SELECT In_Declaracao FROM DECLARACAO WHERE Nu_CNPJ = ? AND "
                                 "In_Situacao_Declaracao = ? AND In_Retificadora = ? AND " +
                                     FiltroDeclaracoesListadas + " ORDER BY In_Declaracao",
                                 {item.cnpj, item.situacao, item.retificadora})
                          .toInt();
    } catch (const ErroZovi &erro) {
        TrataErroRecuperacao(erro.Descricao, indice, qtdEscolhidas);
        return;
    }
    const bool substituindo = substituida > 0;
    if (substituindo) {
        MensagemHabilitada = true;
        const int resposta =
            ExibeMensagem("001330", Caixa::SimNaoCancela + Caixa::Pergunta, {},
                          ResumoDeclaracao(item.cnpj, item.nome, item.situacao, item.retificadora));
        if (resposta == Caixa::RespCancela)
            SegurancaInterrompida = true;
        if (resposta != Caixa::RespSim)
            return;
        if (MesmaDeclaracaoCorrente(item)) { // the main window must not reopen it
            LimpaDeclaracaoEEstabelecimento();
            GuardaDeclaracaoCorrente();
        }
    }

    CedeVez();
    if (RecuperacaoCancelada) {
        MostraCancelamento();
        return;
    }

    QFile arquivo(item.caminho);
    QByteArray conteudo;
    if (arquivo.open(QIODevice::ReadOnly) && GrandeDemaisParaCopia(arquivo)) {
        TrataErroRecuperacao({}, indice, qtdEscolhidas);
        return;
    }
    if (arquivo.isOpen())
        conteudo = arquivo.readAll();
    if (!arquivo.isOpen() || arquivo.error() != QFileDevice::NoError) {
        // The medium is not ready (error 71): Retry has the run restore this file again.
        ErroSegurancaRepetir =
            ExibeMensagem("001110", Caixa::RepeteCancela + Caixa::Pergunta) == Caixa::RespRepete
                ? Erro::DiscoNaoPronto
                : 0;
        return;
    }
    arquivo.close();

    qint64 nova = -1;
    Leitura resultado = Leitura::Recusada;
    try {
        LeitorCopia leitor(substituida, progresso);
        Transacao transacao;
        if (ConfereCadeiaCopia(conteudo))
            resultado = leitor.Le(LinhasCopia(conteudo));
        nova = leitor.nova;
        if (resultado == Leitura::Completa) {
            Passo(PassoRecuperacao::LeituraConfirmada);
            // The replacement goes with the rows, under one commit: a failure anywhere leaves
            // the declarations as they were, never a restored one half done.
            ConcluiRecuperacao(nova, substituida);
            transacao.Confirma();
        }
    } catch (const ErroZovi &erro) {
        DesfazRecuperacao(nova);
        MostraCaixa(erro.Descricao, Caixa::Critico, TituloAplicacao);
        TrataErroRecuperacao({}, indice, qtdEscolhidas);
        return;
    }
    if (resultado == Leitura::Cancelada) {
        DesfazRecuperacao(nova);
        MostraCancelamento();
        return;
    }
    if (resultado == Leitura::Recusada) {
        DesfazRecuperacao(nova);
        ExibeMensagem("001340", Caixa::Critico);
        TrataErroRecuperacao({}, indice, qtdEscolhidas);
        return;
    }
    ++QtdDeclaracoesSeguranca;
    if (substituindo) {
        LimpaDeclaracaoCorrente();
        LimpaEstabelecimentoCorrente();
    }
    if (indice + 1 == qtdEscolhidas && QtdDeclaracoesSeguranca > 0) {
        // The run is over: the box does not stand over a bar still short of its end.
        if (progresso)
            progresso->DefineValor(ProgressoConcluido);
        MostraCaixa(QString(QtdDeclaracoesSeguranca == 1 ? "Declaração recuperada"
                                                         : "Declarações recuperadas") +
                        " com sucesso.",
                    Caixa::Informacao, TituloAplicacao);
    }
}

void ConcluiRecuperacao(qint64 nova, qint64 substituida) {
    RotinaCorrente = "(ConcluiRecuperacao)";
    ExecutaComando("UPDATE DECLARACAO SET In_Operacao = ? WHERE In_Declaracao = ?",
                   {OperacaoConcluida, nova});
    Passo(PassoRecuperacao::Concluida);
    if (substituida > 0)
        ExcluiDeclaracao(substituida);
    Passo(PassoRecuperacao::SubstituidaExcluida);
    ExecutaComando("UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = ? WHERE "
                   "In_Declaracao = ?",
                   {OperacaoNormal, nova});
}

void DesfazRecuperacao(qint64 nova) {
    RotinaCorrente = "(DesfazRecuperacao)";
    if (nova <= 0)
        return;
    try {
        if (ValorUnico("SELECT 1 FROM DECLARACAO WHERE In_Declaracao = ? AND In_Operacao = ?",
                       {nova, MarcaRecuperacao})
                .isValid())
            ExcluiDeclaracao(nova);
    } catch (const ErroZovi &) {
        // left for the start-up recovery
    }
    DesmarcaDeclaracaoExistente(nova);
}

} // namespace zovi
