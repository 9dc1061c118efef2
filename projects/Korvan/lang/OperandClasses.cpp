#include "OperandClasses.h"

#include "ExpressionEvaluation.h"
#include "ObjectTypes.h"
#include "Scalar.h"

Operand ClassifyOperand(const ObjectRef& ref)
{
    Operand operand;
    operand.ref = ref;
    object* target = ref.target;
    if (!target)
        return operand;
    operand.kind = target->TypeCode();
    if (operand.kind == kTypeScalar) {
        operand.scalar = true;
        operand.numeric = true;
        operand.number = static_cast<Scalar*>(target)->Value();
    } else if (const vstring* text = StringResultText(target)) {
        operand.kind = kTypeStringObject;
        operand.text = text;
        operand.numeric = text->isNumber() != 0;
        if (operand.numeric)
            operand.number = text->dval();
    } else if (operand.kind >= kTypeSym && operand.kind <= kTypeLink) {
        operand.matrix = true;
    } else if (operand.kind == kTypeSvector) {
        operand.svector = true;
    }
    return operand;
}

vstring Operand::Name() const { return ref.target ? vstring(ref.target->NameString()) : vstring(); }
