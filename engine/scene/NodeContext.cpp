/*
 * Holds one shared, unowned pointer to the current context, null until set.
 */
#include "engine/scene/NodeContext.h"

namespace eng {

namespace {
NodeContext* g_context = nullptr;
}

NodeContext* NodeContext::current()
{
    return g_context;
}

void NodeContext::setCurrent(NodeContext* context)
{
    g_context = context;
}

} // namespace eng
