in vec2 v_splat;
out vec2 o_sum;

void main()
{
    o_sum = v_splat;
}
