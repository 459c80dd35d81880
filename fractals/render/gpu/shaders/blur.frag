// A box blur along one axis, the edge pixels repeated past the edges; the
// first pass reads the coverage from the alpha of the lit picture.
uniform sampler2D u_source;
uniform ivec2 u_axis;
uniform int u_radius;
uniform bool u_from_alpha;
out float o_value;

void main()
{
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(u_source, 0) - 1;
    float sum = 0.0;
    for (int i = -u_radius; i <= u_radius; ++i) {
        vec4 v = texelFetch(u_source, clamp(at + u_axis * i, ivec2(0), last), 0);
        sum += u_from_alpha ? v.a : v.r;
    }
    o_value = sum * (1.0 / float(2 * u_radius + 1));
}
