#include "store/formatacaoGrid.h"

#include "store/controleDados.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/nomesCodigos.h"
#include "store/textos.h"

#include <QObject>

namespace zovi {

namespace {

const QString FichaExportacoes = "39";
const QString FichaImportacoes = "41";
constexpr int MetodoExportacao = 1;
constexpr int MetodoImportacao = 2;

struct Celula {
    const QObject *janela;
    QString texto;

    // A column of the first row, in the window's control of that name, whose key column holds
    // the cell's value.
    std::optional<QString> Busca(const char *controle, const char *coluna,
                                 const char *resultado) const {
        const auto *dados = janela ? janela->findChild<const ControleDados *>(controle) : nullptr;
        if (!dados)
            return std::nullopt;
        const std::optional<QSqlRecord> linha = dados->BuscaPrimeiro(coluna, texto);
        if (!linha)
            return std::nullopt;
        return linha->value(resultado).toString();
    }

    QString BuscaOuValor(const char *controle, const char *coluna, const char *resultado) const {
        return Busca(controle, coluna, resultado).value_or(texto);
    }
};

bool Vazio(const QVariant &valor) {
    return valor.toString().trimmed().isEmpty();
}

QString ComoMoeda(const QVariant &valor) {
    return FormataMascara(valor, Mascara::Valor);
}

// The empty text stays empty; anything else shows as money.
QString MoedaOuVazio(const QVariant &valor) {
    return valor.toString().isEmpty() && valor.typeId() == QMetaType::QString ? QString()
                                                                              : ComoMoeda(valor);
}

QString SoComTamanho(const QString &texto, int tamanho, const QString &mascara) {
    return AparaBrancos(texto).size() == tamanho ? FormataMascara(AparaBrancos(texto), mascara)
                                                 : texto;
}

QString RaizCNPJ() {
    return RegDeclaracao.Nu_CNPJ.texto().left(8);
}

QString FormataRegimeEspecial(int coluna, const QVariant &valor) {
    if (coluna == 1)
        return FormataMascara(valor, Mascara::Inteiro);
    if (coluna >= 2 && coluna <= 4)
        return ValorTexto(valor.toString()) == 0 ? "Não" : "Sim";
    if (coluna == 5)
        return valor.toString().isEmpty() ? QString() : FormataMascara(valor, Mascara::CNPJ);
    return valor.toString();
}

QString FormataSocios(const QString &id, int coluna, const Celula &c) {
    if (id == "SO01") {
        switch (coluna) {
        case 1:
            return FormataCpfCnpj(c.texto);
        case 3:
            return c.BuscaOuValor("DaGRID_CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio",
                                  "No_Qualificacao_Socio");
        case 4:
            return c.BuscaOuValor("daCB_PAIS", "Co_Pais", "No_PAIS");
        case 7:
            return SoComTamanho(c.texto, 11, Mascara::CPF);
        case 8:
            return c.BuscaOuValor("DaGRID_CB_QUALIFICACAO_REPRE_LEGAL", "In_Qualificacao_Repre",
                                  "No_Qualificacao_Repre");
        }
    } else if (id == "SO02") {
        switch (coluna) {
        case 1:
            return c.BuscaOuValor("daCB_PAIS", "Co_Pais", "No_PAIS");
        case 2:
            return FormataCpfCnpj(c.texto);
        case 4:
            return c.BuscaOuValor("DaGRID_CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio",
                                  "No_Qualificacao_Socio");
        }
    } else if (id == "SO03" && coluna == 1) {
        return SoComTamanho(c.texto, 11, Mascara::CPF);
    }
    return c.texto;
}

QString FormataEstabelecimentos(int coluna, const Celula &c) {
    switch (coluna) {
    case 0:
        return FormataMascara(RaizCNPJ() + c.texto, Mascara::CNPJ);
    case 1: {
        const auto grupo = c.Busca("daTipoEstab", "Co_Tipo_Estabelecimento", "id_Grupo_tipo");
        if (!grupo)
            return c.texto;
        return c.texto + (*grupo == "1" ? " - Industrial / " : " - Equiparados a Industrial / ") +
               *c.Busca("daTipoEstab", "Co_Tipo_Estabelecimento", "No_Tipo_Estabelecimento");
    }
    case 2: {
        const auto nome = c.Busca("daAtEcon", "Co_Atividade", "No_Atividade");
        if (!nome)
            return c.texto;
        const QString &a = c.texto;
        return a.mid(0, 2) + "." + a.mid(2, 2) + "-" + a.mid(4, 1) + "/" + a.mid(5, 2) + " - " +
               *nome;
    }
    case 6:
    case 7:
        return FormataMascara(c.texto + AnoDaDeclaracao(), Mascara::Data);
    default:
        return c.texto;
    }
}

QString FormataApuracaoIPI(int coluna, const QVariant &valor, const Celula &c) {
    switch (coluna) {
    case 0:
        return FormataCpfCnpj(RaizCNPJ() + RegEstabelecimento.Nu_CNPJ_Estabelecimento.semBrancos());
    case 1: {
        const auto mes = c.Busca("DaCB_PAMES", "In_Mes", "No_NoMes");
        return mes ? mes->left(3).toUpper() : c.texto;
    }
    case 2:
        return c.BuscaOuValor("DaGRD_PERIODO", "Co_Periodo", "No_Periodo");
    case 7:
        return c.BuscaOuValor("DaCB_CREDOR_DEVEDOR", "Co_Credor_Devedor", "No_Credor_Devedor");
    default:
        return coluna >= 3 ? MoedaOuVazio(valor) : c.texto;
    }
}

QString FormataComercioExterior(int coluna, const QVariant &valor, const Celula &c) {
    switch (coluna) {
    case 2:
    case 3:
    case 8:
        return ComoMoeda(valor);
    case 4:
        if (Vazio(valor) || c.texto == "00000000")
            return {};
        return c.texto.size() == 8 ? FormataMascara(c.texto, Mascara::NCM) : c.texto;
    case 5:
        return Vazio(valor) || c.texto == "00000" ? QString() : c.texto;
    case 7: {
        if (c.texto.isEmpty() ||
            (FichaCorrente != FichaExportacoes && FichaCorrente != FichaImportacoes))
            return c.texto;
        // A method without its row leaves the cell as stored: the grid is being painted.
        try {
            return NomeMetodo(
                FichaCorrente == FichaExportacoes ? MetodoExportacao : MetodoImportacao, c.texto);
        } catch (const ErroZovi &) {
            return c.texto;
        }
    }
    case 9:
        return FormataMascara(valor, Mascara::Quantidade);
    default:
        return c.texto;
    }
}

} // namespace

QString FormataColunaGrid(const QString &id, int coluna, const QVariant &valor,
                          const QObject *janela) {
    const Celula celula{janela, valor.toString()};
    if (id == "RE01")
        return FormataRegimeEspecial(coluna, valor);
    if (id == "SO01" || id == "SO02" || id == "SO03")
        return FormataSocios(id, coluna, celula);
    if (id == "DS01" && coluna == 1)
        return SoComTamanho(celula.texto, 14, Mascara::CNPJ);
    if (id == "IPI01")
        return FormataEstabelecimentos(coluna, celula);
    if (id == "IPI02")
        return FormataApuracaoIPI(coluna, valor, celula);
    if (id == "LE01" && coluna == 3)
        return FormataMascara(valor, Mascara::Percentual);
    if (id == "LE01" && coluna >= 4)
        return ComoMoeda(valor);
    if (id == "TCE01" || id == "TCI01")
        return FormataComercioExterior(coluna, valor, celula);
    if (id == "BE01" && (coluna == 3 || coluna == 4))
        return ComoMoeda(valor);
    return celula.texto;
}

} // namespace zovi
