#include "declarations/perfilDeclaracao.h"

#include "store/regNova.h"
#include "store/textos.h"

#include <QSqlField>
#include <QSqlRecord>

namespace zovi {

namespace {

constexpr int Meses = 12;

// The profile's codes in order; the receipt number of the rectified declaration ends it.
const char *const ColunasPerfil[] = {"In_Evento",
                                     "Da_Evento",
                                     "In_Desenquadramento",
                                     "Da_Desenquadramento",
                                     "Da_Periodo_Inicial",
                                     "Da_Periodo_Final",
                                     "In_Forma_Tributacao",
                                     "In_Forma_Apuracao",
                                     "In_Qualificacao_PJ",
                                     "In_Tipo_Entidade_Imunes_Isentas",
                                     "In_Oper_Exterior",
                                     "In_Lucro_Inflacionario",
                                     "In_Lucro_Exploracao",
                                     "In_Lucro_Exterior",
                                     "In_Fundos_Clubes",
                                     "In_PisPasepCofinsRegimeCumulativo",
                                     "In_Oper_Exterior_Pessoa",
                                     "In_AtivRural",
                                     "In_Isencao_Reducao",
                                     "In_Refis",
                                     "In_Paes",
                                     "In_IPI",
                                     "In_IPI_Mensal",
                                     "In_IPI_Meses",
                                     "In_Trimestres_Real",
                                     "In_Meses_Real",
                                     "In_Trimestres_Presumido",
                                     "In_Meses_Presumido",
                                     "In_Trimestres_Arbitramento",
                                     "In_Meses_Arbitramento",
                                     "In_Trimestres_Periodo",
                                     "In_Meses_Periodo",
                                     "In_Trimestres_Apuracao_IR_CSLL",
                                     "In_RET",
                                     "In_Ativo_Exterior",
                                     "In_PisPasepCofinsDiferenciadas",
                                     "In_Combustiveis",
                                     "In_Produtos_Farmaceuticos",
                                     "In_Pneumaticos",
                                     "In_Maquinas_Agricolas",
                                     "In_Perfumaria",
                                     "In_Bebidas",
                                     "In_Embalagens",
                                     "In_AutoPecas",
                                     "In_ZF_Manaus",
                                     "In_Papel",
                                     "In_FinorFinamFunres"};

// Positions 1 to 35 of the characteristic string: each column padded with blanks to its width,
// so that a Null or short value never moves the positions after it.
struct CampoCaracteristica {
    const char *coluna;
    int largura;
};
const CampoCaracteristica CamposCaracteristicas[] = {
    {"In_Forma_Tributacao", 1},
    {"In_Forma_Apuracao", 1},
    {"In_Qualificacao_PJ", 1},
    {"In_Tipo_Entidade_Imunes_Isentas", 2},
    {"In_AtivRural", 1},
    {"In_Retificadora", 1},
    {"In_Oper_Exterior", 1},
    {"In_Lucro_Inflacionario", 1},
    {"In_Lucro_Exploracao", 1},
    {"In_Lucro_Exterior", 1},
    {"In_Fundos_Clubes", 1},
    {"In_PisPasepCofinsRegimeCumulativo", 1},
    {"In_Oper_Exterior_Pessoa", 1},
    {"In_Isencao_Reducao", 1},
    {"In_Refis", 1},
    {"In_Paes", 1},
    {"In_Trimestres_Apuracao_IR_CSLL", 4},
    {"In_RET", 1},
    {"In_Ativo_Exterior", 1},
    {"In_PisPasepCofinsDiferenciadas", 1},
    {"In_Combustiveis", 1},
    {"In_Produtos_Farmaceuticos", 1},
    {"In_Pneumaticos", 1},
    {"In_Maquinas_Agricolas", 1},
    {"In_Perfumaria", 1},
    {"In_Bebidas", 1},
    {"In_Embalagens", 1},
    {"In_AutoPecas", 1},
    {"In_ZF_Manaus", 1},
    {"In_Papel", 1},
    {"In_FinorFinamFunres", 1},
};

} // namespace

QString MesesIPI(const QString &mesLimite, const QString &mesesPeriodo) {
    QString limite = mesLimite;
    RemoveCaractere(limite, " ");
    const qint64 ultimo = ValorTexto(limite);
    QString meses;
    for (int m = 1; m <= Meses; ++m)
        meses += ultimo >= m && mesesPeriodo.mid(m - 1, 1) == "1" ? "1" : "0";
    return meses;
}

QList<QPair<QString, QString>> ColunasTextoNova() {
    const TypeNova &r = RegNova;
    return {{"Nu_CNPJ", r.Nu_CNPJ},
            {"In_Situacao_Declaracao", r.In_Situacao_Declaracao},
            {"In_Retificadora", r.In_Retificadora},
            {"Nu_RecDecRetificada", r.Nu_RecDecRetificada},
            {"In_Evento", r.In_Evento},
            {"Da_Evento", r.Da_Evento},
            {"In_Desenquadramento", r.In_Desenquadramento},
            {"Da_Desenquadramento", r.Da_Desenquadramento},
            {"Da_Periodo_Inicial", r.Da_Periodo_Inicial},
            {"Da_Periodo_Final", r.Da_Periodo_Final},
            {"In_Forma_Tributacao", r.In_Forma_Tributacao},
            {"In_Forma_Apuracao", r.In_Forma_Apuracao},
            {"In_Qualificacao_PJ", r.In_Qualificacao_PJ},
            {"In_Tipo_Entidade_Imunes_Isentas", r.In_Tipo_Entidade_Imunes_Isentas},
            {"In_Oper_Exterior", r.In_Oper_Exterior},
            {"In_Oper_Exterior_Pessoa", r.In_Oper_Exterior_Pessoa},
            {"In_Lucro_Inflacionario", r.In_Lucro_Inflacionario},
            {"In_Lucro_Exploracao", r.In_Lucro_Exploracao},
            {"In_Lucro_Exterior", r.In_Lucro_Exterior},
            {"In_Fundos_Clubes", r.In_Fundos_Clubes},
            {"In_AtivRural", r.In_AtivRural},
            {"In_Refis", r.In_Refis},
            {"In_Paes", r.In_Paes},
            {"In_RET", r.In_RET},
            {"In_Ativo_Exterior", r.In_Ativo_Exterior},
            {"In_PisPasepCofinsRegimeCumulativo", r.In_PisPasepCofinsRegimeCumulativo},
            {"In_PisPasepCofinsDiferenciadas", r.In_PisPasepCofinsDiferenciadas},
            {"In_Combustiveis", r.In_Combustiveis},
            {"In_Produtos_Farmaceuticos", r.In_Produtos_Farmaceuticos},
            {"In_Perfumaria", r.In_Perfumaria},
            {"In_Maquinas_Agricolas", r.In_Maquinas_Agricolas},
            {"In_Pneumaticos", r.In_Pneumaticos},
            {"In_Bebidas", r.In_Bebidas},
            {"In_Embalagens", r.In_Embalagens},
            {"In_AutoPecas", r.In_AutoPecas},
            {"In_ZF_Manaus", r.In_ZF_Manaus},
            {"In_Papel", r.In_Papel},
            {"In_Isencao_Reducao", r.In_Isencao_Reducao},
            {"In_FinorFinamFunres", r.In_FinorFinamFunres},
            {"In_IPI", r.In_IPI},
            {"In_IPI_Mensal", r.In_IPI_Mensal},
            {"In_IPI_Meses", MesesIPI(r.MesLimiteIPI, r.In_Meses_Periodo)},
            {"In_Trimestres_Real", r.In_Trimestres_Real},
            {"In_Trimestres_Presumido", r.In_Trimestres_Presumido},
            {"In_Trimestres_Arbitramento", r.In_Trimestres_Arbitramento},
            {"In_Trimestres_Periodo", r.In_Trimestres_Periodo},
            {"In_Periodos_Estimativa", r.In_Periodos_Estimativa},
            {"In_Meses_Real", r.In_Meses_Real},
            {"In_Meses_Presumido", r.In_Meses_Presumido},
            {"In_Meses_Arbitramento", r.In_Meses_Arbitramento},
            {"In_Meses_Periodo", r.In_Meses_Periodo},
            {"In_Trimestres_Apuracao_IR_CSLL", r.In_Trimestres_Apuracao_IR_CSLL},
            {"In_Meses_Apuracao_IR_CSLL", r.In_Meses_Apuracao_IR_CSLL}};
}

CodigosDeclaracao CodigosDeclaracao::DaNova() {
    CodigosDeclaracao c;
    for (const auto &[coluna, valor] : ColunasTextoNova())
        c.valores.insert(coluna.toUpper(), valor);
    return c;
}

CodigosDeclaracao CodigosDeclaracao::DoRegistro(const QSqlRecord &registro) {
    CodigosDeclaracao c;
    for (int i = 0; i < registro.count(); ++i) {
        const QSqlField campo = registro.field(i);
        c.valores.insert(campo.name().toUpper(),
                         campo.isNull() ? QString() : campo.value().toString());
    }
    return c;
}

QString CodigosDeclaracao::operator[](const QString &coluna) const {
    return valores.value(coluna.toUpper());
}

QString PerfilDeclaracao(const CodigosDeclaracao &codigos) {
    QString perfil;
    for (const char *coluna : ColunasPerfil)
        perfil += codigos[coluna];
    return perfil + AparaBrancos(codigos["Nu_RecDecRetificada"]);
}

QString CaracteristicasDeclaracao(const CodigosDeclaracao &codigos, const QString &recibo) {
    QString caracteristicas;
    for (const auto &campo : CamposCaracteristicas)
        caracteristicas += codigos[campo.coluna].leftJustified(campo.largura, ' ', true);
    return caracteristicas + recibo;
}

} // namespace zovi
