#include "delivery/conferenciaCopia.h"

#include "declarations/dadosCadastrais.h"
#include "delivery/campoCopia.h"
#include "delivery/copiaSeguranca.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/estadoPrograma.h"
#include "store/tabelasDeclaracao.h"

#include <QHash>
#include <QSet>

#include <array>

namespace zovi {

namespace {
constexpr char SeparadorChave = '\x1f';
const QString SemData = "00000000";

bool Vazio(const QString &texto) {
    return texto.trimmed().isEmpty();
}

// A text field as the windows take it: no control character (NUL, ESC, a lone CR or LF ...).
bool TextoSemControle(QByteArrayView campo) {
    for (const char c : campo)
        if (uchar(c) < 0x20 || uchar(c) == 0x7F)
            return false;
    return true;
}

bool NaTabela(const char *tabela, const char *coluna, const QString &codigo) {
    return ValorUnico(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(tabela), QLatin1String(coluna)),
                      {codigo})
        .isValid();
}

// The DECLARACAO codes that a list of the windows chooses, each looked up in its table; a
// blank one is a list not chosen yet.
const struct {
    const char *coluna;
    bool (*existe)(const QString &codigo);
} CodigosDeclaracao[] = {
    {"In_Evento", [](const QString &c) { return NaTabela("CB_SITUACAO", "In_Situacao", c); }},
    {"In_Forma_Tributacao",
     [](const QString &c) { return NaTabela("CB_FORMA_TRIBUTACAO", "In_Tributacao", c); }},
    {"Co_Natureza_Juridica",
     [](const QString &c) {
         return c != GrupoNaturezaJuridica &&
                NaTabela("CB_NATUREZA_JURIDICA", "Co_Natureza_Juridica", c);
     }},
    {"Co_Atividade_Economica",
     [](const QString &c) {
         return c != GrupoAtividadeEconomica &&
                NaTabela("CB_ATIVIDADE_ECONOMICA", "Co_Atividade", c);
     }},
    {"Co_UF_Logradouro", ExisteUF},
    {"Co_UF_Caixa_Postal", ExisteUF},
};

// The DECLARACAO row as the new-declaration and registration windows let it be.
bool DeclaracaoAceita(QByteArrayView linha) {
    const auto d = LeLinhaDeclaracaoCopia(linha);
    if (!d)
        return false;
    const auto texto = [&](const char *coluna) { return d->value(coluna).toString(); };
    if (!ValidaCNPJ(texto("Nu_CNPJ")))
        return false;
    // Year and status are "0" or "1" (a row made without the windows may leave them blank).
    const QString situacao = texto("In_Situacao_Declaracao");
    for (const QString &opcao : {situacao, texto("In_Retificadora")})
        if (!opcao.isEmpty() && opcao != "0" && opcao != "1")
            return false;
    for (const char *data : {"Da_Evento", "Da_Desenquadramento"}) {
        const QString valor = texto(data);
        if (!Vazio(valor) && valor != SemData && !ValidaData(valor))
            return false;
    }
    const QString ano = situacao == "1" ? AnoExercicio : AnoCalendario;
    for (const char *diaMes : {"Da_Periodo_Inicial", "Da_Periodo_Final"}) {
        const QString valor = texto(diaMes);
        if (!Vazio(valor) && (valor.size() != 4 || !ValidaData(valor + ano)))
            return false;
    }
    for (const auto &codigo : CodigosDeclaracao) {
        const QString valor = texto(codigo.coluna);
        if (!Vazio(valor) && !codigo.existe(valor))
            return false;
    }
    return true;
}

// What one table's lines are checked by, worked out at its first line.
struct RegraTabela {
    bool pronta = false;
    QList<int> textos;   // text fields
    QList<int> chave;    // fields of the key the table's rows may not repeat
    int chavePai = -1;   // the field that takes the parent's new key
    bool unica = false;  // the table has such a key (none: a counter, or no key at all)
    QList<int> posicoes; // each field's start in the line
};

RegraTabela Regra(const QList<TabelaCopia> &tabelas, int n) {
    RegraTabela regra;
    const TabelaCopia &t = tabelas[n];
    const int pai = TabelaPaiCopia(n);
    const QString nomePai = pai != 0 ? tabelas[pai].colunas.value(1).nome : QString();
    bool contador = false, chave = false;
    int pos = 2;
    for (int i = 0; i < t.colunas.size(); ++i) {
        const ColunaEsquema &c = t.colunas[i];
        regra.posicoes.append(pos);
        pos += t.campos[i].largura;
        contador = contador || c.contador;
        chave = chave || c.chave;
        if (t.campos[i].tipo == CampoCopia::Tipo::Texto)
            regra.textos.append(i);
        if (pai != 0 && c.nome == nomePai)
            regra.chavePai = i;
        // The declaration's key is the new one in every row: it tells no row from another.
        if (c.chave && !c.contador && c.nome != "In_Declaracao")
            regra.chave.append(i);
    }
    // A counter is the primary key alone; the other key columns are then an index only.
    regra.unica = chave && !contador;
    regra.pronta = true;
    return regra;
}

// The lines of a backup between its header and its end line, walked in place.
class ConferenciaLinhas {
public:
    ConferenciaLinhas() : tabelas(TabelasCopia()) {}

    bool Linha(QByteArrayView linha) {
        const int n = TabelaDaLinhaCopia(linha, tabelas);
        if (n == 0 || (n == TabelaDeclaracao) != !declaracao) // DECLARACAO first, and only once
            return false;
        const TabelaCopia &tabela = tabelas[n];
        const int pai = TabelaPaiCopia(n);
        if (pai != 0 && linhas[pai] == 0)
            return false;
        RegraTabela &regra = regras[std::size_t(n)];
        if (!regra.pronta)
            regra = Regra(tabelas, n);
        const auto campo = [&](int i) {
            return linha.sliced(regra.posicoes[i], tabela.campos[i].largura);
        };
        for (int i = 0; i < tabela.campos.size(); ++i)
            if (!DecodificaCampoCopia(tabela.campos[i], campo(i)))
                return false;
        for (const int i : regra.textos)
            if (!TextoSemControle(campo(i)))
                return false;
        if (n == TabelaDeclaracao) {
            if (!DeclaracaoAceita(linha))
                return false;
            declaracao = true;
        }
        ++linhas[n];
        return ChaveNova(n, regra, campo);
    }

    // The declaration and its representative row, which every declaration has.
    bool Completa() const { return declaracao && linhas[TabelaRepresentanteResponsavel] > 0; }

private:
    // False when a row of the table came under the same key before. A row whose key holds
    // an empty text takes a Null there, which repeats freely.
    template <typename Campo> bool ChaveNova(int n, const RegraTabela &regra, const Campo &campo) {
        if (!regra.unica)
            return true;
        QString chave = QString::number(n);
        if (regra.chavePai >= 0)
            chave += SeparadorChave + QString::number(linhas[TabelaPaiCopia(n)]);
        for (const int i : regra.chave) {
            if (i == regra.chavePai)
                continue;
            const QVariant valor = *DecodificaCampoCopia(tabelas[n].campos[i], campo(i));
            if (tabelas[n].campos[i].tipo == CampoCopia::Tipo::Texto && valor.toString().isEmpty())
                return true;
            chave += SeparadorChave + valor.toString();
        }
        if (chaves.contains(chave))
            return false;
        chaves.insert(chave);
        return true;
    }

    QList<TabelaCopia> tabelas;
    std::array<RegraTabela, UltimaTabelaDeclaracao + 1> regras;
    std::array<qsizetype, UltimaTabelaDeclaracao + 1> linhas{}; // lines so far, by table
    QSet<QString> chaves;
    bool declaracao = false;
};
} // namespace

int TabelaDaLinhaCopia(QByteArrayView linha, const QList<TabelaCopia> &tabelas) {
    if (linha.size() < 2 || linha[0] < '0' || linha[0] > '9' || linha[1] < '0' || linha[1] > '9')
        return 0;
    const int n = (linha[0] - '0') * 10 + (linha[1] - '0');
    if (n < PrimeiraTabelaDeclaracao || n > UltimaTabelaDeclaracao ||
        linha.size() != tabelas[n].largura)
        return 0;
    return n;
}

bool ConfereConteudoCopia(const QByteArray &conteudo) {
    const qsizetype fimLinhas = conteudo.size() - qsizetype(sizeof(LinhaFimCopia));
    ConferenciaLinhas conferencia;
    for (qsizetype inicio = TamanhoCabecalhoCopia + 2; inicio < fimLinhas;) {
        const qsizetype cr = conteudo.indexOf("\r\n", inicio);
        if (cr < 0 || cr >= fimLinhas)
            return false;
        if (!conferencia.Linha(QByteArrayView(conteudo).sliced(inicio, cr - inicio)))
            return false;
        inicio = cr + 2;
    }
    return conferencia.Completa();
}

} // namespace zovi
