// Linked with one engine library taken whole: the link is the check.
int main()
{
    return 0;
}
