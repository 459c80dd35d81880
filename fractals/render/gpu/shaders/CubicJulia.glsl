// The cubic set turns round its real axis; julia_estimate stands it upright.
float estimate(vec3 p, out float trap)
{
    return julia_estimate(p, true, trap);
}
