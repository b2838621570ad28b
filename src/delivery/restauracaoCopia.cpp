#include "delivery/restauracaoCopia.h"

#include "delivery/arquivoCopia.h"
#include "delivery/campoCopia.h"
#include "delivery/conferenciaCopia.h"
#include "delivery/copiaSeguranca.h"
#include "platform/caixaMensagem.h"
#include "platform/progresso.h"
#include "store/estadoPrograma.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/exclusaoDeclaracao.h"
#include "store/marcadores.h"
#include "store/mensagens.h"
#include "store/tabelasDeclaracao.h"
#include "store/textoErro.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <array>
#include <optional>

namespace zovi {

namespace {
constexpr int MarcaRecuperacao = OperacaoImportacao;
const QString LegendaListaCopias = QString::fromUtf8("Lendo as cópias de segurança:");
// The share of the list's building that finding the files takes, as measured over an office's
// 2,000 backups: a tenth (reading them takes the rest).
constexpr double ParteBuscaCopias = 10;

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
            Mostra(int(i * ProgressoConcluido / ultima));
            Passo(PassoRecuperacao::LinhaGravada);
        }
        Mostra(ProgressoConcluido);
        return nova > 0 ? Leitura::Completa : Leitura::Recusada;
    }

    qint64 nova = -1;

private:
    // The bar by the lines stored of the file's lines.
    void Mostra(int valor) {
        if (progresso && valor != mostrado)
            progresso->DefineValor(mostrado = valor);
    }

    // One line as a new row; false when the line is not one the writer makes.
    bool Grava(const QByteArray &linha) {
        const int n = TabelaDaLinhaCopia(linha, tabelas);
        if (n == 0 || (n == TabelaDeclaracao) != (nova < 0)) // DECLARACAO first, and only once
            return false;
        const TabelaCopia &tabela = tabelas[n];
        const int pai = TabelaPaiCopia(n);
        if (pai != 0 && chavesPais[pai] < 0)
            return false;
        const QList<Origem> &origens = OrigensDe(n, pai);

        QString sql = "INSERT INTO " + tabela.nome + " (";
        QVariantList valores;
        qsizetype pos = 2;
        for (int i = 0; i < tabela.colunas.size(); ++i) {
            const int largura = tabela.campos[i].largura;
            const auto valor =
                DecodificaCampoCopia(tabela.campos[i], QByteArrayView(linha).sliced(pos, largura));
            pos += largura;
            if (!valor)
                return false;
            QVariant v = *valor;
            switch (origens[i]) {
            case Origem::Contador:
                continue; // a new key from the database
            case Origem::Declaracao:
                v = nova;
                break;
            case Origem::Operacao:
                v = MarcaRecuperacao;
                break;
            case Origem::Excluida:
                v = substituida;
                break;
            case Origem::ChavePai:
                v = chavesPais[pai];
                break;
            case Origem::Texto:
                if (v.toString().isEmpty())
                    continue; // the column's default
                break;
            case Origem::Linha:
                break;
            }
            if (!valores.isEmpty())
                sql += QStringLiteral(", ");
            sql += tabela.colunas[i].nome;
            valores.append(v);
        }
        sql += QStringLiteral(") VALUES (");
        sql += ListaMarcadores(valores.size());
        sql += u')';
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

    // Where a column of a table's line gets the value its new row takes.
    enum class Origem {
        Linha,      // the line
        Texto,      // the line, a text left to the column's default when empty
        Contador,   // none: the database gives the new key
        Declaracao, // the new declaration
        Operacao,   // DECLARACAO's mark of a restore under way
        Excluida,   // DECLARACAO's pointer to the declaration it replaces
        ChavePai,   // the new row of the parent table
    };

    // Each column's origin in table n's lines (parent table pai, 0 for none), found at the
    // table's first line.
    const QList<Origem> &OrigensDe(int n, int pai) {
        QList<Origem> &origens = origensPorTabela[std::size_t(n)];
        if (origens.isEmpty()) {
            const QString chavePai = pai != 0 ? tabelas[pai].colunas.value(1).nome : QString();
            for (const ColunaEsquema &c : tabelas[n].colunas) {
                if (c.contador)
                    origens.append(Origem::Contador);
                else if (c.nome == "In_Declaracao")
                    origens.append(Origem::Declaracao);
                else if (c.nome == "In_Operacao" && n == TabelaDeclaracao)
                    origens.append(Origem::Operacao);
                else if (c.nome == "In_Decla_Excluida" && n == TabelaDeclaracao)
                    origens.append(Origem::Excluida);
                else if (pai != 0 && c.nome == chavePai)
                    origens.append(Origem::ChavePai);
                else
                    origens.append(c.tipo == "Text" ? Origem::Texto : Origem::Linha);
            }
        }
        return origens;
    }

    qint64 substituida;
    Progresso *progresso;
    int mostrado = -1;
    QList<TabelaCopia> tabelas;
    std::array<QList<Origem>, UltimaTabelaDeclaracao + 1> origensPorTabela;
    std::array<qint64, UltimaTabelaDeclaracao + 1> chavesPais{};
};

// A file that is no backup, in a box that says why.
void MostraRecusa(const QString &caminho, const ArquivoCopia &arquivo) {
    MostraCaixa(TextoRecusaCopia(caminho, arquivo), Caixa::Exclamacao, TituloAplicacao);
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

// The DECLARACAO values of a backup's bytes. Its line follows the header, whose end the check
// found at its width; a file of the header and the end line alone has none.
std::optional<QHash<QString, QVariant>> DeclaracaoDaCopia(const QByteArray &conteudo) {
    const qsizetype inicio = TamanhoCabecalhoCopia + 2;
    const qsizetype fim = conteudo.indexOf("\r\n", inicio);
    if (fim < 0)
        return std::nullopt;
    return LeLinhaDeclaracaoCopia(QByteArrayView(conteudo).sliced(inicio, fim - inicio));
}

bool MesmaDeclaracaoCorrente(const ItemListaCopia &item) {
    return RegDeclaracaoCopia.Nu_CNPJ.semBrancos() == item.cnpj &&
           RegDeclaracaoCopia.In_Situacao_Declaracao.semBrancos() == item.situacao &&
           RegDeclaracaoCopia.In_Retificadora.semBrancos() == item.retificadora;
}
} // namespace

bool VerificaIntegridadeCopia(const QString &caminho) {
    const ArquivoCopia arquivo = LeArquivoCopia(caminho);
    switch (arquivo.recusa) {
    case ArquivoCopia::Recusa::Nenhuma:
        return true;
    case ArquivoCopia::Recusa::Ilegivel:
        MostraCaixa("Erro ao tentar abrir a cópia de segurança " +
                        QDir::toNativeSeparators(caminho),
                    Caixa::Critico, TituloAplicacao);
        return false;
    default:
        MostraRecusa(caminho, arquivo);
        return false;
    }
}

QList<ItemListaCopia> MontaListaCopias(const QString &pasta, Progresso *progresso) {
    static const QRegularExpression oitoDigitos("^[0-9]{8}$");
    // The entries under a backup's name first, folder by folder, then each one read.
    std::optional<ParteProgresso> busca, leitura;
    if (progresso) {
        busca.emplace(*progresso, 0, ParteBuscaCopias);
        leitura.emplace(*progresso, ParteBuscaCopias, ProgressoConcluido);
    }
    QStringList caminhos;
    const QDir origem(pasta);
    const QStringList subpastas = origem.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (qsizetype s = 0; s < subpastas.size(); ++s) {
        if (busca)
            busca->Avanca(s, subpastas.size());
        if (!oitoDigitos.match(subpastas[s]).hasMatch())
            continue;
        const QDir dir(origem.filePath(subpastas[s]));
        // Every entry: a folder or a device under a backup's name is told too.
        const QDir::Filters entradas = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
        for (const QString &nome : dir.entryList(entradas, QDir::Name))
            if (NomeArquivoCopia(nome))
                caminhos.append(dir.filePath(nome));
    }
    QList<ItemListaCopia> itens;
    QStringList recusadas; // why each file under a backup's name is left out
    const qsizetype quantidade = caminhos.size();
    for (qsizetype i = 0; i < quantidade; ++i) {
        const QString &caminho = caminhos[i];
        if (progresso) {
            progresso->DefineLegenda(LegendaListaCopias + " " + QString::number(i + 1) + " de " +
                                     QString::number(quantidade));
            leitura->Avanca(i, quantidade);
        }
        ArquivoCopia arquivo = LeArquivoCopia(caminho);
        const QByteArray &conteudo = arquivo.conteudo;
        const auto d = DeclaracaoDaCopia(conteudo);
        if (arquivo.recusa == ArquivoCopia::Recusa::Nenhuma &&
            (!d || !ConfereConteudoCopia(conteudo)))
            arquivo.recusa = ArquivoCopia::Recusa::Danificada;
        if (arquivo.recusa != ArquivoCopia::Recusa::Nenhuma) {
            recusadas.append(TextoRecusaCopia(caminho, arquivo));
            continue;
        }
        const auto texto = [&](const char *coluna) { return d->value(coluna).toString(); };
        itens.append(
            {texto("Nu_CNPJ"), texto("No_Nome_Empresarial"), texto("In_Retificadora"),
             texto("In_Situacao_Declaracao"), texto("In_Evento"), texto("Da_Evento"), caminho,
             QString::fromLatin1(conteudo.mid(InicioVersaoCopia, TamanhoCampoCopia).trimmed())});
    }
    if (progresso)
        progresso->DefineValor(ProgressoConcluido);
    if (!recusadas.isEmpty()) {
        MensagemHabilitada = true;
        ExibeMensagem("001276", Caixa::Exclamacao, {}, recusadas.join("\r\n"));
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
                          .toLongLong();
    } catch (const ErroZovi &erro) {
        TrataErroRecuperacao(TextoDoErro(erro.Numero, erro.Descricao), indice, qtdEscolhidas);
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

    ArquivoCopia arquivo = LeArquivoCopia(item.caminho);
    if (arquivo.recusa == ArquivoCopia::Recusa::Ilegivel) {
        // The medium is not ready (error 71): Retry has the run restore this file again.
        ErroSegurancaRepetir =
            ExibeMensagem("001110", Caixa::RepeteCancela + Caixa::Pergunta) == Caixa::RespRepete
                ? Erro::DiscoNaoPronto
                : 0;
        return;
    }
    // A file from outside: nothing is written before every line is known good. Its codes are
    // looked up in the database, which may fail as any read does.
    try {
        if (arquivo.recusa == ArquivoCopia::Recusa::Nenhuma &&
            !ConfereConteudoCopia(arquivo.conteudo))
            arquivo.recusa = ArquivoCopia::Recusa::Danificada;
    } catch (const ErroZovi &erro) {
        TrataErroRecuperacao(TextoDoErro(erro.Numero, erro.Descricao), indice, qtdEscolhidas);
        return;
    }
    if (arquivo.recusa != ArquivoCopia::Recusa::Nenhuma) {
        MostraRecusa(item.caminho, arquivo);
        TrataErroRecuperacao({}, indice, qtdEscolhidas);
        return;
    }

    // The bar: the file's lines, then the rows of the declaration replaced, about as many.
    std::optional<ParteProgresso> linhas, troca;
    if (progresso) {
        const double meio = substituindo ? ProgressoConcluido / 2.0 : ProgressoConcluido;
        linhas.emplace(*progresso, 0, meio);
        troca.emplace(*progresso, meio, ProgressoConcluido);
    }
    qint64 nova = -1;
    Leitura resultado = Leitura::Recusada;
    try {
        LeitorCopia leitor(substituida, linhas ? &*linhas : nullptr);
        Transacao transacao;
        resultado = leitor.Le(LinhasCopia(arquivo.conteudo));
        nova = leitor.nova;
        if (resultado == Leitura::Completa) {
            Passo(PassoRecuperacao::LeituraConfirmada);
            // The replacement goes with the rows, under one commit: a failure anywhere leaves
            // the declarations as they were, never a restored one half done.
            ConcluiRecuperacao(nova, substituida, troca ? &*troca : nullptr);
            transacao.Confirma();
        }
    } catch (const ErroZovi &erro) {
        DesfazRecuperacao(nova);
        MostraCaixa(TextoDoErro(erro.Numero, erro.Descricao), Caixa::Critico, TituloAplicacao);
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
        ArquivoCopia danificada;
        danificada.recusa = ArquivoCopia::Recusa::Danificada;
        MostraRecusa(item.caminho, danificada);
        TrataErroRecuperacao({}, indice, qtdEscolhidas);
        return;
    }
    ++QtdDeclaracoesSeguranca;
    if (substituindo) {
        LimpaDeclaracaoCorrente();
        LimpaEstabelecimentoCorrente();
    }
}

void ConcluiRecuperacao(qint64 nova, qint64 substituida, Progresso *progresso) {
    RotinaCorrente = "(ConcluiRecuperacao)";
    // The three steps stand together: a run killed among them leaves what was there before.
    Transacao transacao;
    ExecutaComando("UPDATE DECLARACAO SET In_Operacao = ? WHERE In_Declaracao = ?",
                   {OperacaoConcluida, nova});
    Passo(PassoRecuperacao::Concluida);
    if (substituida > 0)
        ExcluiDeclaracao(substituida, [progresso](qsizetype feitos, qsizetype total) {
            if (progresso)
                progresso->DefineValor(int(feitos * ProgressoConcluido / total));
        });
    Passo(PassoRecuperacao::SubstituidaExcluida);
    ExecutaComando("UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = ? WHERE "
                   "In_Declaracao = ?",
                   {OperacaoNormal, nova});
    transacao.Confirma();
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
